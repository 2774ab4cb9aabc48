#include "app/window/MidiDialogPictures.h"

#include "app/MidiDialogLogic.h"
#include "app/TfMidi.h"
#include "app/window/GalleryCommand.h"
#include "app/window/TfMidiDlg.h"

#include <QApplication>
#include <QTabWidget>

namespace nd {
namespace MidiDialogPicturesFile {

    constexpr int kDialogWidth = 900;
    constexpr int kDialogHeight = 440;

    // A performer's mapping: a fader, a pitch bend turned round, a knob with a peak in the middle
    // of its travel, and a range of keys that picks windows.
    TnblMidiContainer ExampleMapping()
    {
        TnblMidiController fader;
        fader.Action = 31; // OutL Vol
        TnblMidiController bend;
        bend.Type = TnblControllerType::PitchBend;
        bend.ControlNumber = 0;
        bend.Channel = 2;
        bend.Action = 40; // Feed Send to
        bend.Map = InvertedMidiMap();
        TnblMidiController knob;
        knob.ControlNumber = 74;
        knob.Channel = 1;
        knob.Send = false;
        knob.Action = 19; // Cloud Depth
        knob.Map = { { 0, 0 }, { 40, 80 }, { 64, 100 }, { 127, 10 } };
        TnblMidiKey windows;
        windows.From = 36;
        windows.To = 48;
        windows.Action = 75; // Windows Show/Hide
        windows.Map = { { 36, 0 }, { 48, 10 } };
        TnblMidiKey velocity;
        velocity.Type = TnblKeyType::Velocity;
        velocity.Action = 64; // DCO1 Vol
        velocity.Map = { { 0, 0 }, { 90, 60 }, { 127, 100 } };
        return { { fader, bend, knob }, { velocity, windows } };
    }

} // namespace MidiDialogPicturesFile

using namespace MidiDialogPicturesFile;

int DrawMidiDialogPictures(const std::string& folder, std::FILE* out, std::FILE* err)
{
    TfMidi form;
    form.SetMapping(ExampleMapping());
    MidiDialogLogic logic(form);
    TfMidiDlg dialog(logic);
    dialog.resize(kDialogWidth, kDialogHeight);
    dialog.show();
    auto* pages = dialog.findChild<QTabWidget*>("pcMidi");
    const char* const names[]
        = { "dialog-midi-general", "dialog-midi-key-groups", "dialog-midi-controllers" };
    int failures = 0;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        failures += SavePicture(dialog, folder, names[page], out, err) ? 0 : 1;
    }
    return failures;
}

} // namespace nd
