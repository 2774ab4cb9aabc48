/*
 * Runs the program's own form build with a describer attached to the sheet reader before the load,
 * so the description comes from the same read that loads the sheet. The text gathered so far is
 * written even when the load fails, and the ending follows only after a successful load.
 */
#include "app/DumpCommand.h"

#include "app/HeadlessForm.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/SheetDescribing.h"
#include "engine/SheetDump.h"
#include "engine/TzmDXStreamLoad.h"
#include "support/PrintableText.h"

namespace nd {

int RunDumpCommand(const std::string& sheetFile, std::FILE* out, std::FILE* err)
{
    QueuedGuiDispatcher gui;
    const ScopedGuiDispatcher useGui(&gui);
    const ScopedSheetDescribing describing;
    SheetDescriber describer;
    HeadlessFormRequest request;
    request.sheetFile = sheetFile;
    request.beforeLoad = [&describer](TfAction& form) { describer.Attach(form.Open()); };
    // The form stays unbound: nothing is played.
    const HeadlessForm built = BuildHeadlessForm([](TfAction&) {}, request, err);
    WriteText(out, describer.Text());
    if (!built.form)
        return built.exitStatus;
    WriteText(out, SheetDescriber::Ending(built.form->Open()));
    return 0;
}

} // namespace nd
