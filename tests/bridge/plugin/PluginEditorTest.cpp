// The plug-ins' editor window on a real X display (skipped where there is none).
#include "bridge/plugin/APlugIn.h"
#include "bridge/plugin/Vst2TestHost.h"

#include <gtest/gtest.h>

#if ND_PLUGIN_HAS_X11
#include "bridge/plugin/APluginEditor.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace nd::test {
namespace {

    // Host callback for a plug-in built directly rather than through a library entry: it answers
    // the version question and gives 0 to everything else, recording nothing.
    intptr_t QuietHost(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
    {
        return opcode == static_cast<int32_t>(vst2::HostOpcode::Version) ? vst2::kInterfaceVersion
                                                                         : 0;
    }

    // A parent window standing in for the host's, on a connection of the test's own.
    class HostWindow {
    public:
        // Opens a connection of its own and makes an unmapped 400 by 200 window under the root.
        // XSync makes the server create it before its handle is handed to a plug-in.
        HostWindow()
            : display_(OpenDisplay())
        {
            // Without a display, window_ stays 0 and Usable is false, so tests skip before any
            // other member touches X.
            if (display_ != nullptr)
                window_ = XCreateSimpleWindow(
                    display_, DefaultRootWindow(display_), 0, 0, 400, 200, 0, 0, 0);
            if (display_ != nullptr)
                XSync(display_, False);
        }
        ~HostWindow()
        {
            if (display_ == nullptr)
                return;
            // The window goes first, while the connection that made it is still open.
            XDestroyWindow(display_, window_);
            XCloseDisplay(display_);
        }
        bool Usable() const { return display_ != nullptr; }
        // The X window id carried in a pointer, the form in which EditOpen receives a parent.
        void* Handle() const { return reinterpret_cast<void*>(window_); }
        // Counts the window's direct children as the server reports them after a round trip; a
        // failed query leaves the count at 0.
        unsigned Children()
        {
            XSync(display_, False);
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(display_, window_, &root, &parent, &children, &count);
            if (children != nullptr)
                XFree(children);
            return count;
        }

    private:
        // A virtual display now and then refuses a connection made right after another closed;
        // a few tries tell that from a machine with no display at all.
        static Display* OpenDisplay()
        {
            // No DISPLAY at all gives up at once instead of spending the retries.
            if (std::getenv("DISPLAY") == nullptr)
                return nullptr;
            // Fifty tries 20 ms apart wait about one second before deciding no display is
            // reachable.
            for (int attempt = 0; attempt < 50; ++attempt) {
                if (Display* display = XOpenDisplay(nullptr))
                    return display;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return nullptr;
        }

        Display* display_;
        Window window_ = 0;
    };

// An unbraced if, so it skips the whole test from inside the test body and reports what DISPLAY
// held.
#define ND_REQUIRE_DISPLAY(window)                                                                 \
    if (!(window).Usable())                                                                        \
    GTEST_SKIP() << "no X display (DISPLAY="                                                       \
                 << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") << ")"

    // Needs no display: EditGetRect writes a rectangle pointer through ptr before any window
    // exists, 91 high and 307 wide.
    TEST(PluginEditor, givesTheWindowsSizeBeforeTheWindowExists)
    {
        Vst2TestHost host(OurPlugInPath("NimbuloSynth"));
        ASSERT_NE(host.Effect(), nullptr) << host.Error();
        EXPECT_NE(host.Effect()->flags & vst2::kFlagHasEditor, 0);
        const vst2::ERect* rect = nullptr;
        ASSERT_EQ(host.Dispatch(vst2::EffectOpcode::EditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->bottom - rect->top, 91);
        EXPECT_EQ(rect->right - rect->left, 307);
    }

    // Opens are counted. Two opens show one window, the first close keeps it, and the second
    // removes it. The third close goes past zero, and the next open must still show a window.
    TEST(PluginEditor, openedTwiceAndClosedOnceKeepsItsWindowUntilTheLastClose)
    {
        HostWindow parent;
        ND_REQUIRE_DISPLAY(parent);
        Vst2TestHost host(OurPlugInPath("NimbuloFilter3D"));
        ASSERT_NE(host.Effect(), nullptr) << host.Error();

        ASSERT_EQ(host.Dispatch(vst2::EffectOpcode::EditOpen, 0, 0, parent.Handle()), 1);
        ASSERT_EQ(host.Dispatch(vst2::EffectOpcode::EditOpen, 0, 0, parent.Handle()), 1);
        // One idle call between opening and counting.
        host.Dispatch(vst2::EffectOpcode::EditIdle);
        EXPECT_EQ(parent.Children(), 1u) << "one window however often it is opened";
        host.Dispatch(vst2::EffectOpcode::EditClose);
        EXPECT_EQ(parent.Children(), 1u);
        host.Dispatch(vst2::EffectOpcode::EditClose);
        EXPECT_EQ(parent.Children(), 0u);
        host.Dispatch(vst2::EffectOpcode::EditClose);
        ASSERT_EQ(host.Dispatch(vst2::EffectOpcode::EditOpen, 0, 0, parent.Handle()), 1);
        EXPECT_EQ(parent.Children(), 1u)
            << "an extra close does not keep the next open from showing";
    }

    // The plug-in is built directly with QuietHost, so no library entry or Vst2TestHost is
    // involved and the editor's window can be inspected.
    TEST(PluginEditor, withoutTheMainProgramAsksForItInRedAndShowsTheInstance)
    {
        HostWindow parent;
        ND_REQUIRE_DISPLAY(parent);
        auto* plugIn = new APlugIn(&QuietHost, kNimbuloSynth3D);
        auto* editor = static_cast<APluginEditor*>(plugIn->Editor());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->Open(parent.Handle()));
        ASSERT_NE(editor->Window(), nullptr);
        // Without the main program the editor shows this text as an alarm, next to the instance
        // number.
        EXPECT_EQ(editor->Window()->FoundText(), "Please start Application!");
        EXPECT_TRUE(editor->Window()->FoundIsAlarm());
        EXPECT_EQ(editor->Window()->InstanceText(), std::to_string(plugIn->InstanceNo()));
        EXPECT_TRUE(editor->Window()->IsShown());
        editor->Close();
        // Close drops the editor's window.
        EXPECT_EQ(editor->Window(), nullptr);
        vst2::AEffect* effect = plugIn->Effect();
        // No Vst2TestHost owns this plug-in, so Close goes straight through its own dispatcher.
        effect->dispatcher(
            effect, static_cast<int32_t>(vst2::EffectOpcode::Close), 0, 0, nullptr, 0);
    }

} // namespace
} // namespace nd::test
#endif
