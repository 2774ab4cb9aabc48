/*
 * Builds the bridge plug-in, attaching the X11 editor when it is built in, then selects program 0
 * and turns off the VU display.
 */
#include "bridge/plugin/APlugIn.h"

#if ND_PLUGIN_HAS_X11
#include "bridge/plugin/APluginEditor.h"
#endif

#include <memory>

namespace nd {

APlugIn::APlugIn(vst2::HostCallback host, const PluginVariant& variant)
    : TBridgePlugCustom(host, variant)
{
#if ND_PLUGIN_HAS_X11
    auto editor = std::make_unique<APluginEditor>(*this);
    // Taken before the move, because editor is empty afterwards.
    APluginEditor& attached = *editor;
    SetEditor(std::move(editor));
    attached.Update();
#endif
    SetProgram(0);
    SetHasVu(false);
}

} // namespace nd
