#!/usr/bin/env python3
"""Writes the shipped language files support/lang/{english,german,user}.lng.

The texts are kept here in UTF-8; the files are written in Windows-1252, the encoding the
program reads them in. Run it after changing a text and commit both this script and its output.
"""

import importlib.util
import pathlib
import sys

DESCRIPTION_EN = [
    ("Info", "Language file of Nimbulo-Dovo. Values (the text after \"=\") may be translated; "
             "keys (the text before \"=\") must stay as they are."),
    ("&", "In a caption, \"&\" underlines the next character and makes it the keyboard shortcut: "
          "\"&Yes\" shows \"Yes\" with an underlined \"Y\"."),
    ("~~", "Two tildes stand for a line break: \"Min~~Bitrate\" shows \"Min\" and \"Bitrate\" "
           "on two lines."),
]

DESCRIPTION_DE = [
    ("Info", "Sprachdatei von Nimbulo-Dovo. Die Werte (der Text nach \"=\") dürfen übersetzt "
             "werden; die Schlüssel (der Text vor \"=\") müssen bleiben, wie sie sind."),
    ("&", "In einer Beschriftung unterstreicht \"&\" das folgende Zeichen und macht es zum "
          "Tastaturkürzel: \"&Ja\" zeigt \"Ja\" mit unterstrichenem \"J\"."),
    ("~~", "Zwei Tilden stehen für einen Zeilenumbruch: \"Min~~Bitrate\" zeigt \"Min\" und "
           "\"Bitrate\" auf zwei Zeilen."),
]

DESCRIPTION_USER = [
    ("Info", "Your own language for Nimbulo-Dovo. This file starts as a copy of the English "
             "texts: translate the values (the text after \"=\") into your language and keep the "
             "keys (the text before \"=\") as they are. Choose the user language in the program "
             "to see your texts; they show at the next use, without a restart."),
] + DESCRIPTION_EN[1:]

# key, English, German
MESSAGES = [
    ("nbl_HelpWhereisFile", "Where is File?", "Wo ist die Datei?"),
    ("nbl_WrongFileVersion",
     "This File was created by a newer version or is no longer supported. Please get a software "
     "update!",
     "Diese Datei wurde mit einer neueren Version erstellt oder wird nicht mehr unterstützt. "
     "Bitte installieren Sie ein Software-Update!"),
    ("nbl_WrongFileVersionTitel", "Wrong File Version:", "Falsche Dateiversion:"),
    ("nbl_MidiControllerListName", "Controller Type", "Controller-Typ"),
    ("nbl_MidiListEnable", "R&S", "E&S"),
    ("nbl_MidiListChannel", "Chan.", "Kan."),
    ("nbl_MidiControllerListControlNumber", "Num.", "Nr."),
    ("nbl_MidiAction", "Action", "Aktion"),
    ("nbl_MidiMap", "Map", "Zuordnung"),
    ("nbl_MidiListGridReset", "Reset", "Zurücksetzen"),
    ("nbl_MidiListGridInvert", "Invert", "Umkehren"),
    ("nbl_MidiListGridPoints", "Points:", "Punkte:"),
    ("nbl_MidiListChannelAll", "all", "alle"),
    ("nbl_MidiListREnable", "R", "E"),
    ("nbl_MidiListSEnable", "S", "S"),
    ("nbl_MidiListRSEnable", "R&S", "E&S"),
    ("nbl_MidiKeyListName", "Key Type", "Tasten-Typ"),
    ("nbl_MidiKeyListFrom", "From", "Von"),
    ("nbl_MidiKeyListTo", "To", "Bis"),
    ("nbl_MidiDeviceNo", "No Device", "Kein Gerät"),
    ("nbl_MidiOpenErrorText",
     "Can´t open the desired MIDI Port! Please try again after closing the other applications or "
     "choose an other MIDI Port.",
     "Der gewünschte MIDI-Port lässt sich nicht öffnen! Bitte schließen Sie die anderen "
     "Anwendungen und versuchen Sie es erneut, oder wählen Sie einen anderen MIDI-Port."),
    ("nbl_MidiInErrorTitel", "MIDI-Input Device", "MIDI-Eingabegerät"),
    ("nbl_MidiOutErrorTitel", "MIDI-Output Device", "MIDI-Ausgabegerät"),
    ("nbl_VSTinstance", "Instance:", "Instanz:"),
    ("nbl_OutCaption", "Out", "Ausg."),
    ("nbl_OutNotAssigned", "x", "x"),
    ("nbl_InpCaption", "In", "Eing."),
    ("nbl_InpCaptionNotAssigned", "x", "x"),
    ("nbl_ASIOOn", "JACK", "JACK"),
    ("nbl_ASIOOff", "ALSA", "ALSA"),
    ("nbl_VSTOn", "VST(i)", "VST(i)"),
    ("nbl_LoadListAutoSave",
     "You sure you wish to aktivate AutoSave? Automatically files in list will be modified!",
     "Möchten Sie AutoSave wirklich einschalten? Die Dateien der Liste werden dann automatisch "
     "verändert!"),
    ("nbl_LoadListAutoSaveTitel", "Aktivating Autosave", "AutoSave einschalten"),
    ("nbl_LoadListWhereIs", "Where is file:", "Wo ist die Datei:"),
    ("nbl_StatusModifiedText", "Modified", "Geändert"),
    ("nbl_StatusNotModifiedText", "", ""),
    ("nbl_StatusUndoLevel", "Undo:", "Rückgängig:"),
    ("nbl_StatusDSPOnText", "DSP: On", "DSP: An"),
    ("nbl_StatusDSPOffText", "DSP: Off", "DSP: Aus"),
    ("nbl_StatusVSTOnText", "VST: Connected!", "VST: Verbunden!"),
    ("nbl_StatusAutoSaveOnText", "AutoSave", "AutoSave"),
    ("nbl_StatusAutoSaveOffText", "", ""),
    ("CzmW_TSaveFileQuery", "Save changes from %s: %s ?", "Änderungen an %s speichern: %s ?"),
    ("CzmW_TSaveFileQueryTitel", "Current %s not saved", "%s ist nicht gespeichert"),
    ("CzmW_TFileOverwrite", "Overwrite %s: %s ?", "%s überschreiben: %s ?"),
    ("CzmW_TFileOverwriteTitel", "Save %s", "%s speichern"),
    ("CzmW_FileNotExists", "Can´t find %s: %s", "%s nicht gefunden: %s"),
    ("CzmW_TFileNotExistsTitel", "Open %s", "%s öffnen"),
    ("CDX_ErrorCaption", "Error", "Fehler"),
    ("CDX_ErrorAction", "Action:", "Aktion:"),
    ("CDX_ErrorTip", "Tip(s):", "Tipp(s):"),
    ("CDX_ErrorError", "Error:", "Fehler:"),
    ("CDX_ErrorFileInFileNotFound", "Input file not found!", "Eingabedatei nicht gefunden!"),
    ("CDX_ErrorFileInCaption", "Input file Error", "Fehler in der Eingabedatei"),
    ("CDX_ErrorNODIRECTX", "DirectX 6.0 or higher not found.",
     "DirectX 6.0 oder höher wurde nicht gefunden."),
    ("CDX_ErrorTipNODIRECTX",
     "Please install DirectX 6.0 or higher. Check path c:\\Windows\\System if file dsound.dll is "
     "there. Checkout Direct-X Website if you use NT.",
     "Bitte installieren Sie DirectX 6.0 oder höher. Prüfen Sie, ob die Datei dsound.dll im "
     "Ordner c:\\Windows\\System liegt. Unter NT sehen Sie bitte auf der Direct-X-Website nach."),
    ("CDX_ErrorTipWaveFormat", "Please try other wave formats.",
     "Bitte versuchen Sie es mit anderen Wave-Formaten."),
    ("CDX_ErrorTipCaptureCreate",
     "Maybe another program holds the sound card, or the card cannot record and play at the same "
     "time. Try to use only an output device, or the ALSA device \"default\", which plays through "
     "the sound server (PipeWire, PulseAudio or JACK). Close all other sound applications which "
     "may have access to your sound card. Check that the card is plugged in and that you may use "
     "it (group \"audio\").",
     "Vielleicht belegt ein anderes Programm die Soundkarte, oder die Karte kann nicht zugleich "
     "aufnehmen und wiedergeben. Versuchen Sie, nur ein Ausgabegerät zu verwenden, oder das "
     "ALSA-Gerät \"default\", das über den Soundserver (PipeWire, PulseAudio oder JACK) spielt. "
     "Schließen Sie alle anderen Audio-Anwendungen, die auf Ihre Soundkarte zugreifen könnten. "
     "Prüfen Sie, ob die Karte angeschlossen ist und Sie sie benutzen dürfen (Gruppe \"audio\")."),
    ("CDX_ErrorTipSetCooperativeLevel",
     "Close all other sound applications which have access to your sound card.",
     "Schließen Sie alle anderen Audio-Anwendungen, die auf Ihre Soundkarte zugreifen."),
    ("CDX_OutputDirectSoundCreate", "Output: open the ALSA device",
     "Ausgabe: ALSA-Gerät öffnen"),
    ("CDX_OutputSetCooperativeLevel", "Output: open the ALSA device (it is busy)",
     "Ausgabe: ALSA-Gerät öffnen (es ist belegt)"),
    ("CDX_OutputCreateSoundBufferPrimary", "Output Create SoundBufferPrimary",
     "Ausgabe: primären SoundBuffer anlegen"),
    ("CDX_OutputSetFormat", "Output: set the ALSA sample format and rate",
     "Ausgabe: ALSA-Sampleformat und -Samplerate setzen"),
    ("CDX_CallDirectX", "Call DirectX", "DirectX-Aufruf"),
    ("CDX_InputDirectSoundCaptureCreate", "Input: open the ALSA device",
     "Eingabe: ALSA-Gerät öffnen"),
    ("CDX_ErrorWrongTableFilename", "Sorry, but only 16bit-mono Wav-Files are allowed!",
     "Leider sind nur Wav-Dateien in 16 Bit Mono erlaubt!"),
    ("CDX_InputStart", "Input Buffer Start", "Eingabepuffer starten"),
    ("CDX_OutputStart", "Output Buffer Start", "Ausgabepuffer starten"),
    ("CDX_OutputStop", "Output Buffer Stop", "Ausgabepuffer anhalten"),
    ("CDX_InputStop", "Input Buffer Stop", "Eingabepuffer anhalten"),
    ("CDX_InputCreateCaptureBuffer", "Input: set up the ALSA capture format and buffer",
     "Eingabe: ALSA-Aufnahmeformat und -puffer einrichten"),
    ("CDX_OutputCreateSoundBuffer", "Output: set up the ALSA playback buffer",
     "Ausgabe: ALSA-Wiedergabepuffer einrichten"),
    ("CDX_OutputClearSoundBuffer", "Output: fill the ALSA buffer with silence",
     "Ausgabe: ALSA-Puffer mit Stille füllen"),
    ("CDX_OutputGetCaps", "Output GetCaps", "Ausgabe: Fähigkeiten abfragen"),
    ("CDX_SelectNoDevice", "No Device", "Kein Gerät"),
    ("CDX_OutOfMemory", "Out of Memory!", "Nicht genug Arbeitsspeicher!"),
    ("CDX_UnrecognizedMIDIEvent", "Unrecognized MIDI Event", "Unbekanntes MIDI-Ereignis"),
    ("CASIO_NotPresentCaption", "JACK Settings", "JACK-Einstellungen"),
    ("CASIO_NotPresentText",
     "A JACK server has no settings panel of its own: set its rate and buffer size where the "
     "server is started (for example in QjackCtl or in the audio settings of your desktop).",
     "Ein JACK-Server hat kein eigenes Einstellungsfeld: Rate und Puffergröße stellen Sie dort "
     "ein, wo der Server gestartet wird (zum Beispiel in QjackCtl oder in den "
     "Audio-Einstellungen Ihres Desktops)."),
    ("CASIO_OptionErrorText",
     "The selected ASIO Driver created an fatal error on opening the option panel!",
     "Der gewählte ASIO-Treiber hat beim Öffnen des Einstellungsfensters einen schweren Fehler "
     "verursacht!"),
    ("CASIO_OptionErrorCaption", "ASIO Panel", "ASIO-Bedienfeld"),
    ("CASIO_NoDriver",
     "No JACK server is running, or it has stopped. Please start JACK (or PipeWire with its JACK "
     "support) and try again.",
     "Es läuft kein JACK-Server, oder er wurde beendet. Bitte starten Sie JACK (oder PipeWire mit "
     "seiner JACK-Unterstützung) und versuchen Sie es erneut."),
    ("CASIO_NoDriverCaption", "No JACK Server Found", "Kein JACK-Server gefunden"),
    ("CASIO_zmDXExternNotFound",
     "Can´t load the JACK library libjack.so.0. Please install JACK (package libjack-jackd2-0, or "
     "pipewire-jack).",
     "Die JACK-Bibliothek libjack.so.0 lässt sich nicht laden. Bitte installieren Sie JACK (Paket "
     "libjack-jackd2-0 oder pipewire-jack)."),
    ("CASIO_zmDXExternNotFoundCaption", "Loading the JACK library", "Laden der JACK-Bibliothek"),
    ("CASIO_GoodChannelType", "(Ok, supported!)", "(Ok, unterstützt!)"),
    ("CASIO_BadChannelType", "(Bad, not supported!)", "(Schlecht, nicht unterstützt!)"),
    ("CLAME_LameDllNotFound",
     "Can´t load the MP3 encoder library libmp3lame.so.0. Please install it (package "
     "libmp3lame0).",
     "Die MP3-Kodierbibliothek libmp3lame.so.0 lässt sich nicht laden. Bitte installieren Sie "
     "sie (Paket libmp3lame0)."),
    ("CLAME_LameDllNotFoundCaption", "Loading the MP3 encoder", "Laden des MP3-Kodierers"),
    ("nbl_BrowserOpenError", "Can´t show %s in the web browser: %s",
     "%s kann nicht im Webbrowser angezeigt werden: %s"),
    ("nbl_BrowserOpenErrorTitel", "Web Browser", "Webbrowser"),
    ('nbl_OptionsVSTText',
     "The plug-ins NimbuloSynth, NimbuloSynth3D and NimbuloFilter3D bring Nimbulo-Dovo into a host sequencer (for example Ardour, Qtractor or Carla) through the plug-in bridge.~~1. Let the host find the plug-ins: the installer places them in your VST folder (~/.vst); otherwise add the folder that holds them to the host's VST 2 search path.~~2. Start Nimbulo-Dovo. It listens for the plug-ins by itself.~~3. Insert NimbuloSynth or NimbuloSynth3D as an instrument, or NimbuloFilter3D as an effect, on a track. While the host plays, the bridge drives the sound: the host's audio and MIDI pass through Nimbulo-Dovo and come back to the host at the host's block size and sample rate. The status bar shows the bridge; Start and Stop and the sound card setup wait until the host lets the plug-in go.~~Each plug-in instance talks to one running Nimbulo-Dovo on the same computer and for the same user.",
     'Die Plug-ins NimbuloSynth, NimbuloSynth3D und NimbuloFilter3D holen Nimbulo-Dovo über die Plug-in-Brücke in einen Host-Sequenzer (zum Beispiel Ardour, Qtractor oder Carla).~~1. Lassen Sie den Host die Plug-ins finden: Das Installationsprogramm legt sie in Ihren VST-Ordner (~/.vst); sonst fügen Sie den Ordner, in dem sie liegen, dem VST-2-Suchpfad des Hosts hinzu.~~2. Starten Sie Nimbulo-Dovo. Es wartet von selbst auf die Plug-ins.~~3. Setzen Sie NimbuloSynth oder NimbuloSynth3D als Instrument oder NimbuloFilter3D als Effekt in eine Spur ein. Während der Host spielt, treibt die Brücke den Klang: Audio und MIDI des Hosts laufen durch Nimbulo-Dovo und kehren mit der Blockgröße und Abtastrate des Hosts zurück. Die Statuszeile zeigt die Brücke; Start und Stop und die Soundkarten-Einstellung warten, bis der Host das Plug-in freigibt.~~Jede Plug-in-Instanz spricht mit einem laufenden Nimbulo-Dovo auf demselben Rechner und für denselben Benutzer.'),
    ('nbl_OptionsUninstallText',
     'The uninstaller removes Nimbulo-Dovo from this computer: the program, the plug-ins, the help, the sample sheets and sounds, the menu entries and the file types, that is every file the installer listed in its install.log.~~Your own sheets, load lists, recordings and sound files stay where they are, and so do your settings and the start sheet in your data folder (~/.local/share/NimbuloDovo).~~Nimbulo-Dovo stops the sound and quits before the uninstaller starts.~~A copy of the program that was not installed (run where it was built) has no uninstaller; the button is then disabled.',
     'Das Deinstallationsprogramm entfernt Nimbulo-Dovo von diesem Rechner: das Programm, die Plug-ins, die Hilfe, die Beispiel-Sheets und -Klänge, die Menüeinträge und die Dateitypen, also jede Datei, die das Installationsprogramm in seiner install.log verzeichnet hat.~~Ihre eigenen Sheets, Ladelisten, Aufnahmen und Klangdateien bleiben, wo sie sind, ebenso Ihre Einstellungen und das Start-Sheet in Ihrem Datenordner (~/.local/share/NimbuloDovo).~~Nimbulo-Dovo hält den Klang an und beendet sich, bevor die Deinstallation beginnt.~~Eine nicht installierte Kopie des Programms (dort gestartet, wo sie gebaut wurde) hat kein Deinstallationsprogramm; die Schaltfläche ist dann gesperrt.'),
]


def window_sections():
    """The window sections of scripts/lang_sections/*.py, in file-name order."""
    sections = []
    folder = pathlib.Path(__file__).resolve().parent / "lang_sections"
    for path in sorted(folder.glob("*.py")):
        spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        sections += module.SECTIONS
    return sections


def render(description, messages, sections, language):
    """language: 0 takes the English texts of the window sections, 1 the German ones."""
    lines = ["[Description]"]
    lines += [f"{key}={value}" for key, value in description]
    lines += ["", "[Messages]"]
    lines += [f"{key}={value}" for key, value in messages]
    for window, entries in sections:
        lines += ["", f"[{window}]"]
        lines += [f"{window}.{path}={texts[language]}" for path, *texts in entries]
    return ("\n".join(lines) + "\n").encode("cp1252")


def main():
    keys = [key for key, _, _ in MESSAGES]
    if len(set(k.lower() for k in keys)) != len(keys):
        sys.exit("make_lang.py: a key occurs twice")
    folder = pathlib.Path(__file__).resolve().parent.parent / "support" / "lang"
    folder.mkdir(parents=True, exist_ok=True)
    sections = window_sections()
    windows = [window for window, _ in sections]
    if len(set(windows)) != len(windows):
        sys.exit("make_lang.py: a window section occurs twice")
    english = [(key, en) for key, en, _ in MESSAGES]
    files = {
        "english.lng": render(DESCRIPTION_EN, english, sections, 0),
        "german.lng": render(DESCRIPTION_DE, [(key, de) for key, _, de in MESSAGES], sections, 1),
        "user.lng": render(DESCRIPTION_USER, english, sections, 0),
    }
    for name, data in files.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
