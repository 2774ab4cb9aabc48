/*
 * Shows a fixed-size status window through its own Xlib connection. Create opens the display,
 * allocates five colours, creates the window under the given parent with a GC, and moves these
 * into an X11 holder whose destructor releases them in reverse order. Show maps the window and
 * paints; the setters store their text and repaint only on a change. HandleEvents must be called
 * from time to time to drain the connection and repaint after an exposure. Paint draws nothing
 * while the window is hidden, so text set then appears on the next Show.
 */
#include "bridge/plugin/TPluginEditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace nd {

namespace {

    // Asks the default colormap for the closest colour to a 16-bit-per-channel RGB; if the
    // allocation fails the fallback pixel is used, so drawing always has some colour.
    unsigned long AllocatePixel(Display* display, unsigned short red, unsigned short green,
        unsigned short blue, unsigned long fallback)
    {
        XColor colour {};
        colour.red = red;
        colour.green = green;
        colour.blue = blue;
        colour.flags = DoRed | DoGreen | DoBlue;
        const Colormap map = DefaultColormap(display, DefaultScreen(display));
        return XAllocColor(display, map, &colour) != 0 ? colour.pixel : fallback;
    }

    // Text baselines and left edges in pixels; values start at x 128 to clear the longest label.
    constexpr int kLabelX = 14;
    constexpr int kValueX = 128;
    constexpr int kFirstRowY = 36;
    constexpr int kSecondRowY = 66;

} // namespace

// Owns every X resource of one window: the connection, the window, its GC and the allocated
// pixels.
struct TPluginEditorWindow::X11 {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    unsigned long blue = 0;
    unsigned long red = 0;
    unsigned long backgroundTop = 0;
    unsigned long backgroundBottom = 0;
    unsigned long frame = 0;

    ~X11()
    {
        // A null display means Create stopped before anything else was made; otherwise the GC and
        // window go before the connection they belong to.
        if (display == nullptr)
            return;
        if (gc != nullptr)
            XFreeGC(display, gc);
        if (window != 0)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
};

std::unique_ptr<TPluginEditorWindow> TPluginEditorWindow::Create(unsigned long parentWindow)
{
    // The window keeps its own connection, so it never touches the host's Xlib state.
    auto x11 = std::make_unique<X11>();
    // A null name opens the display given by the DISPLAY environment variable.
    x11->display = XOpenDisplay(nullptr);
    if (x11->display == nullptr)
        return nullptr;
    Display* display = x11->display;
    const int screen = DefaultScreen(display);
    const unsigned long white = WhitePixel(display, screen);
    // Text and frame colours fall back to black, the two background bands to white.
    x11->blue = AllocatePixel(display, 0x0000, 0x0000, 0xC000, BlackPixel(display, screen));
    x11->red = AllocatePixel(display, 0xD000, 0x0000, 0x0000, BlackPixel(display, screen));
    x11->backgroundTop = AllocatePixel(display, 0xE8E8, 0xEEEE, 0xFAFA, white);
    x11->backgroundBottom = AllocatePixel(display, 0xB8B8, 0xC8C8, 0xE8E8, white);
    x11->frame = AllocatePixel(display, 0x7070, 0x8080, 0xB0B0, BlackPixel(display, screen));

    // A parent of 0 puts the window under the root, making it a top-level window.
    const Window parent = parentWindow != 0 ? parentWindow : RootWindow(display, screen);
    // Border width 0; the background pixel lets the server clear to the top band before each
    // expose.
    x11->window = XCreateSimpleWindow(
        display, parent, 0, 0, kWidth, kHeight, 0, BlackPixel(display, screen), x11->backgroundTop);
    // Expose drives repaints; structure events are read and discarded by HandleEvents.
    XSelectInput(display, x11->window, ExposureMask | StructureNotifyMask);
    XStoreName(display, x11->window, "Nimbulo-Dovo");
    x11->gc = XCreateGC(display, x11->window, 0, nullptr);
    // Flushing makes the server create the window now, before its id is handed out by WindowId.
    XFlush(display);
    return std::unique_ptr<TPluginEditorWindow>(new TPluginEditorWindow(std::move(x11)));
}

TPluginEditorWindow::TPluginEditorWindow(std::unique_ptr<X11> x11)
    : x11_(std::move(x11))
{
}

TPluginEditorWindow::~TPluginEditorWindow() = default;

unsigned long TPluginEditorWindow::WindowId() const noexcept { return x11_->window; }

void TPluginEditorWindow::Show()
{
    // The paint right after mapping may come before the server shows the window; the Expose that
    // follows is handled by HandleEvents and paints again.
    XMapRaised(x11_->display, x11_->window);
    shown_ = true;
    Paint();
}

void TPluginEditorWindow::Hide()
{
    XUnmapWindow(x11_->display, x11_->window);
    XFlush(x11_->display);
    shown_ = false;
}

void TPluginEditorWindow::SetInstanceText(std::string_view text)
{
    // Unchanged text costs no repaint.
    if (instanceText_ == text)
        return;
    instanceText_ = text;
    Paint();
}

void TPluginEditorWindow::SetFoundText(std::string_view text, bool alarm)
{
    if (foundText_ == text && foundAlarm_ == alarm)
        return;
    foundText_ = text;
    foundAlarm_ = alarm;
    Paint();
}

void TPluginEditorWindow::HandleEvents()
{
    bool exposed = false;
    // Reads only what is already queued, so the call never blocks.
    while (XPending(x11_->display) > 0) {
        XEvent event;
        XNextEvent(x11_->display, &event);
        // count is 0 on the last Expose of a series, so a burst of exposures costs one paint.
        exposed = exposed || (event.type == Expose && event.xexpose.count == 0);
    }
    if (exposed)
        Paint();
}

void TPluginEditorWindow::Paint()
{
    // Hidden windows are not drawn; the text is kept for the next Show.
    if (!shown_)
        return;
    Display* display = x11_->display;
    const Window window = x11_->window;
    GC gc = x11_->gc;
    // The background picture: two bands and a frame.
    XSetForeground(display, gc, x11_->backgroundTop);
    XFillRectangle(display, window, gc, 0, 0, kWidth, kHeight / 2);
    XSetForeground(display, gc, x11_->backgroundBottom);
    // The bottom band takes the odd pixel: for a height of 91 the top is 45 rows, the bottom 46.
    XFillRectangle(display, window, gc, 0, kHeight / 2, kWidth, kHeight - kHeight / 2);
    XSetForeground(display, gc, x11_->frame);
    // XDrawRectangle covers width + 1 by height + 1 pixels, hence the - 1 to stay inside the
    // window.
    XDrawRectangle(display, window, gc, 0, 0, kWidth - 1, kHeight - 1);

    const auto draw = [&](int x, int y, std::string_view text) {
        XDrawString(display, window, gc, x, y, text.data(), static_cast<int>(text.size()));
    };
    XSetForeground(display, gc, x11_->blue);
    draw(kLabelX, kFirstRowY, "VST Instance:");
    draw(kValueX, kFirstRowY, instanceText_);
    draw(kLabelX, kSecondRowY, "Nimbulo-Dovo!:");
    // Labels and the instance value are always blue; only the found value turns red on alarm.
    XSetForeground(display, gc, foundAlarm_ ? x11_->red : x11_->blue);
    draw(kValueX, kSecondRowY, foundText_);
    XFlush(display);
}

} // namespace nd
