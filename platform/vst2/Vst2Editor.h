// The editor a VST 2 plug-in may attach: the four calls a host makes about the plug-in's window.
// Thread: the host's main (GUI) thread; may allocate.
#pragma once

#include "platform/vst2/Vst2Properties.h"

namespace nd::vst2 {

class Vst2Editor {
public:
    virtual ~Vst2Editor() = default;

    // The window's size; the pointer stays valid as long as the editor.
    virtual const ERect& GetRect() = 0;
    // parent: the host's window to embed into (an X11 window id). False: no window.
    virtual bool Open(void* parent) = 0;
    virtual void Close() = 0;
    // Called by the host from time to time while the window is open.
    virtual void Idle() = 0;
};

} // namespace nd::vst2
