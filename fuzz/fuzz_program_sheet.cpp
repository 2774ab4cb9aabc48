// Loads arbitrary bytes as a sheet into the whole program's form, as the headless commands build
// it: every node of the standard graph and the application blocks, bound to the offline device.
// A load may succeed or fail with SheetError, never crash, hang or ask for more memory than
// libFuzzer allows (-rss_limit_mb, -malloc_limit_mb); a failed load leaves every value a sheet
// sets as it was.
// Errors go to the quiet stand-in dialogs, as in the headless commands.
#include "app/TfAction.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/SheetError.h"
#include "engine/Stream.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXStreamSave.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace nd;

struct Program {
    QueuedGuiDispatcher gui;
    ScopedGuiDispatcher useGui { &gui };
    TzmDXRenderDevice device { nullptr };
    TfAction form;

    Program()
    {
        form.BindDeviceTo(device);
        // Sound files a sheet names are looked for nowhere but where the sheet says.
        form.SetSoundFileFolders("");
    }

    std::vector<std::uint8_t> Saved()
    {
        MemoryStream s;
        form.Save().SaveToStream(s);
        return s.Bytes();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A form of its own for each input (one at a time, as the program has one), so what a
    // finding shows does not hang on the inputs before it.
    const auto program = std::make_unique<Program>();
    const std::vector<std::uint8_t> before = program->Saved();
    MemoryStream s(std::vector<std::uint8_t>(data, data + size));
    try {
        program->form.Open().LoadFromStream(s);
    } catch (const SheetError&) {
        const std::vector<std::uint8_t> after = program->Saved();
        if (after != before) {
            // Sizes derived from the sheet's values (the cloud's ring, grown for the failed
            // sheet's grains) never shrink, so the state to match is the previous sheet loaded
            // again; a half-applied load differs from it in a value a sheet sets.
            MemoryStream again(before);
            program->form.Open().LoadFromStream(again);
            if (program->Saved() != after)
                std::abort(); // a failed load changed something
        }
    } catch (const StreamError&) {
        std::abort(); // every stream fault must reach the caller as a SheetError
    }
    program->gui.RunPending(); // what the file players' threads posted
    return 0;
}
