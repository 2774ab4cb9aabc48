"""Window sections of the device set-up dialogs (ALSA, JACK, the JACK info window, MP3 encoder).

Each section: (window name, [(property path below the window, English, German), ...]).
"~~" in a value is a line break.
"""

_BUFFER_HINT_EN = ("The size of the buffer between the application and DirectX devices. ~~"
                   "Optimize it for your hardware. Adjust regarding the overload sign.")
_BUFFER_HINT_DE = ("Die Größe des Puffers zwischen dem Programm und den Audiogeräten. ~~"
                   "Passen Sie ihn an Ihre Hardware an; richten Sie sich nach der "
                   "Überlastanzeige.")
_POWER_HINT_EN = ("Choose the Power of the DSP-Engine. ~~"
                  "Use more Power on smaller Device Buffers. ~~"
                  "But more Power means also less interface reaktion.~~"
                  "Optimize it for your hardware. Adjust regarding the overload sign.")
_POWER_HINT_DE = ("Wählen Sie die Leistung der DSP-Engine. ~~"
                  "Kleinere Gerätepuffer brauchen mehr Leistung. ~~"
                  "Mehr Leistung heißt aber auch, dass die Oberfläche träger reagiert.~~"
                  "Passen Sie sie an Ihre Hardware an; richten Sie sich nach der Überlastanzeige.")


def _pairs(stem):
    return [(f"{stem}{i + 1}.Caption", f"{2 * i + 1} + {2 * i + 2}:", f"{2 * i + 1} + {2 * i + 2}:")
            for i in range(8)]


def _mixers(stem):
    return [(f"{stem}{i + 1}.Caption", "Mixer...", "Mischpult...") for i in range(8)]


_BUTTONS = [
    ("bOK.Caption", "OK", "OK"),
    ("bCancel.Caption", "Cancel", "Abbrechen"),
    ("bApply.Caption", "Apply", "Übernehmen"),
    ("bStart.Caption", "Start DSP", "DSP starten"),
    ("bStop.Caption", "Stop DSP", "DSP anhalten"),
]

SECTIONS = [
    ("fzmDXDXDlg", [
        ("Caption", "DirectX Setup", "DirectX-Einrichtung"),
        ("tsOutput.Caption", "&Output Devices", "&Ausgabegeräte"),
        ("tsInput.Caption", "&Input Devices", "&Eingabegeräte"),
        ("tsProcessing.Caption", "&Processing", "&Verarbeitung"),
    ] + _pairs("lOutput") + _mixers("bOutputMixer") + _pairs("lInput") + _mixers("bInputMixer") + [
        ("gbEngine.Caption", "&Engine:", "&Engine:"),
        ("lDeviceBuffer.Caption", "Device Buffer:", "Gerätepuffer:"),
        ("tbDeviceBuffer.Hint", _BUFFER_HINT_EN, _BUFFER_HINT_DE),
        ("lPower.Caption", "Power:", "Leistung:"),
        ("tbPower.Hint", _POWER_HINT_EN, _POWER_HINT_DE),
        ("lTotalLatency.Caption", "Total latency:", "Gesamtlatenz:"),
        ("gbMode.Caption", "&Mode:", "&Modus:"),
    ] + _BUTTONS),
    ("fzmDXAsioDlg", [
        ("Caption", "ASIO Setup", "ASIO-Einrichtung"),
        ("lDriver.Caption", "&Driver:", "&Treiber:"),
        ("lMode.Caption", "&Mode:", "&Modus:"),
        ("lInputOffset.Caption", "First &Input Channel:", "Erster &Eingangskanal:"),
        ("lOutputOffset.Caption", "First O&utput Channel:", "Erster A&usgangskanal:"),
        ("bOptions.Caption", "Options...", "Optionen..."),
        ("bInfo.Caption", "Info...", "Info..."),
    ] + _BUTTONS),
    ("fzmDXAsioInfo", [
        ("Caption", "ASIO Driver Info", "ASIO-Treiberinfo"),
        ("lName.Caption", "Name:", "Name:"),
        ("lVersion.Caption", "Version:", "Version:"),
        ("lInputChannels.Caption", "Input Channels:", "Eingangskanäle:"),
        ("lOutputChannels.Caption", "Output Channels:", "Ausgangskanäle:"),
        ("lInputLatency.Caption", "Input Latency:", "Eingangslatenz:"),
        ("lOutputLatency.Caption", "Output Latency:", "Ausgangslatenz:"),
        ("lSampleType.Caption", "Sample Type:", "Sampleformat:"),
        ("bOK.Caption", "OK", "OK"),
    ]),
    ("fzmDXLameDlg", [
        ("Caption", "Lame MP3 Encoder Setup", "Einstellungen des Lame-MP3-Kodierers"),
        ("lBitrate.Caption", "Minimum Bitrate (kbit/s):", "Minimale Bitrate (kbit/s):"),
        ("lQuality.Caption", "Quality:", "Qualität:"),
        ("cbQuality.Items.Text", "Normal~~Low~~High~~Voice", "Normal~~Niedrig~~Hoch~~Sprache"),
        ("cxVBR.Caption", "Enable Variable Bitrate (VBR)", "Variable Bitrate (VBR) einschalten"),
        ("lVBRQuality.Caption", "VBR Quality:", "VBR-Qualität:"),
        ("lMaxBitrate.Caption", "Maximum Bitrate (kbit/s):", "Maximale Bitrate (kbit/s):"),
        ("bDefault.Caption", "Default", "Standard"),
        ("bOK.Caption", "OK", "OK"),
        ("bCancel.Caption", "Cancel", "Abbrechen"),
    ]),
]
