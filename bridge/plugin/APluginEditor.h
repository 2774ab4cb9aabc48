// The plug-ins' editor: opens, closes and refreshes the editor window for the host, counting
// how often the host opened it, and shows the instance number and whether the main program was
// found.
// Thread: the host's main (GUI) thread; may allocate.
#pragma once

#include "bridge/plugin/TPluginEditorWindow.h"
#include "platform/vst2/Vst2Editor.h"

#include <cstdint>
#include <memory>

namespace nd {

class TBridgePlugCustom;

class APluginEditor : public vst2::Vst2Editor {
public:
    explicit APluginEditor(const TBridgePlugCustom& plugin);
    ~APluginEditor() override;

    const vst2::ERect& GetRect() override;
    bool Open(void* parent) override;
    void Close() override;
    // Repaints what the server asks for and picks up a change of the connection, which the
    // audio thread sees first.
    void Idle() override;

    // Refreshes the window's texts from the plug-in.
    void Update();

    const TPluginEditorWindow* Window() const noexcept { return window_.get(); }
    int32_t OpenCount() const noexcept { return openCount_; }

private:
    const TBridgePlugCustom& plugin_;
    vst2::ERect rect_ {};
    int32_t openCount_ = 0;
    bool editorClosed_ = true;
    bool shownConnected_ = false;
    std::unique_ptr<TPluginEditorWindow> window_;
};

} // namespace nd
