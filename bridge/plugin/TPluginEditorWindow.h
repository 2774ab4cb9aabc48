// The plug-in's editor window: a small borderless X11 window (Xlib only, so it can live inside
// any host's process) with a painted background, the instance number and whether the main
// program was found.
// Thread: the host's main (GUI) thread; may allocate.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace nd {

class TPluginEditorWindow {
public:
    static constexpr int kWidth = 307;
    static constexpr int kHeight = 91;

    // A child of parentWindow (an X11 window id; 0: a top-level window), hidden until Show.
    // nullptr when there is no display to open.
    static std::unique_ptr<TPluginEditorWindow> Create(unsigned long parentWindow);
    ~TPluginEditorWindow();
    TPluginEditorWindow(const TPluginEditorWindow&) = delete;
    TPluginEditorWindow& operator=(const TPluginEditorWindow&) = delete;

    void Show();
    void Hide();
    bool IsShown() const noexcept { return shown_; }

    // The text of lInstance.
    void SetInstanceText(std::string_view text);
    // The text of lFound; alarm paints it red, otherwise blue.
    void SetFoundText(std::string_view text, bool alarm);
    const std::string& InstanceText() const noexcept { return instanceText_; }
    const std::string& FoundText() const noexcept { return foundText_; }
    bool FoundIsAlarm() const noexcept { return foundAlarm_; }

    // Handles what the X server sent since the last call (repaints).
    void HandleEvents();
    unsigned long WindowId() const noexcept;

private:
    struct X11;
    explicit TPluginEditorWindow(std::unique_ptr<X11> x11);
    void Paint();

    std::unique_ptr<X11> x11_;
    bool shown_ = false;
    std::string instanceText_ = "0";
    std::string foundText_ = "...";
    bool foundAlarm_ = false;
};

} // namespace nd
