// TzmDXTransTableWindow: a table node whose table is one of the sixteen window shapes, computed
// at every rebuild, 100 entries by default.
// Thread: setters and Loaded on the GUI thread (may allocate); the rest as TzmDXTransTable.
#pragma once

#include "nodes/TzmDXTransTable.h"
#include "nodes/WindowShapes.h"

namespace nd {

class TzmDXTransTableWindow : public TzmDXTransTable {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransTableWindow(Component* owner);
    ~TzmDXTransTableWindow() override;

    // Published by the node classes that use it (PublishWindowType in NodeProperties.h).
    TDXWindowingtype zmDXWindowType() const { return windowType_; }
    // Ignored when the type is unchanged and no file is set; otherwise clears the file name and
    // rebuilds (undoable). Unknown values are ignored.
    void SetzmDXWindowType(TDXWindowingtype type);

    void BuildTable(TableSlot& slot) override;
    void Loaded() override;

private:
    TDXWindowingtype windowType_ = TDXWindowingtype::grwHanning;
};

} // namespace nd
