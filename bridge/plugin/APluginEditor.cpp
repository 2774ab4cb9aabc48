/*
 * Manages the editor window for the host. Open creates the window once and counts every open,
 * Close hides it and destroys it when the count reaches zero, and Idle refreshes the texts
 * whenever the plug-in's connection differs from what is shown.
 */
#include "bridge/plugin/APluginEditor.h"

#include "bridge/plugin/TBridgePlugCustom.h"

#include <cstdint>
#include <string>

namespace nd {

APluginEditor::APluginEditor(const TBridgePlugCustom& plugin)
    : plugin_(plugin)
{
}

APluginEditor::~APluginEditor() = default;

const vst2::ERect& APluginEditor::GetRect()
{
    // The window's size is fixed, so the host can size its frame before the window exists.
    rect_ = { 0, 0, TPluginEditorWindow::kHeight, TPluginEditorWindow::kWidth };
    return rect_;
}

bool APluginEditor::Open(void* parent)
{
    if (window_ == nullptr) {
        window_ = TPluginEditorWindow::Create(reinterpret_cast<uintptr_t>(parent));
        if (window_ == nullptr)
            return false;
        window_->SetFoundText("Please start App.", true);
    }
    ++openCount_;
    // Cleared before Update, which does nothing while the editor counts as closed; it replaces the
    // placeholder text at once.
    editorClosed_ = false;
    Update();
    window_->Show();
    return true;
}

void APluginEditor::Close()
{
    if (window_ != nullptr)
        window_->Hide();
    // A Close without a matching Open leaves the count at zero instead of negative.
    if (openCount_ > 0)
        --openCount_;
    if (openCount_ == 0) {
        editorClosed_ = true;
        window_.reset();
    }
}

void APluginEditor::Idle()
{
    if (window_ == nullptr || editorClosed_)
        return;
    // Texts are rewritten only when the connection changed since the last Update.
    if (plugin_.IsConnected() != shownConnected_)
        Update();
    window_->HandleEvents();
}

void APluginEditor::Update()
{
    if (window_ == nullptr || editorClosed_)
        return;
    shownConnected_ = plugin_.IsConnected();
    window_->SetInstanceText(std::to_string(plugin_.InstanceNo()));
    if (shownConnected_)
        window_->SetFoundText("Ok!", false);
    else
        window_->SetFoundText("Please start Application!", true);
}

} // namespace nd
