// The library entry of one bridge plug-in; the build compiles it once per variant with
// ND_PLUGIN_VARIANT naming the variant's constants.
#include "bridge/plugin/APlugIn.h"
#include "bridge/plugin/PluginVariant.h"

#ifndef ND_PLUGIN_VARIANT
#error "ND_PLUGIN_VARIANT must name the plug-in's constants"
#endif

namespace {

nd::vst2::AEffect* CreatePlugIn(nd::vst2::HostCallback host) noexcept
{
    // A host that does not speak the interface gets no plug-in.
    if (nd::vst2::Vst2Plugin::AskHostVersion(host) == 0)
        return nullptr;
    try {
        auto* plugin = new nd::APlugIn(host, nd::ND_PLUGIN_VARIANT);
        return plugin->Effect();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) nd::vst2::AEffect* VSTPluginMain(nd::vst2::HostCallback host)
{
    return CreatePlugIn(host);
}

// Older hosts look for "main"; C++ reserves that name, so the symbol is given by its label.
__attribute__((visibility("default"))) nd::vst2::AEffect* LegacyPluginMain(
    nd::vst2::HostCallback host) __asm__("main");
nd::vst2::AEffect* LegacyPluginMain(nd::vst2::HostCallback host) { return CreatePlugIn(host); }
}
