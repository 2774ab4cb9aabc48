/*
 * Gives a table node a computed window shape instead of a file. BuildTable fills each rebuilt slot
 * through FillWindow at the node's 0 dB level and records whether the shape swings negative.
 */
#include "nodes/TzmDXTransTableWindow.h"

#include "engine/ClassInfoBuilder.h"

namespace nd {

const ClassInfo& TzmDXTransTableWindow::StaticClassInfo()
{
    static const ClassInfo info = ClassInfoBuilder<TzmDXTransTableWindow>(
        "TzmDXTransTableWindow", &TzmDXTransTable::StaticClassInfo())
                                      .Build();
    return info;
}

TzmDXTransTableWindow::TzmDXTransTableWindow(Component* owner)
    : TzmDXTransTable(owner)
{
    // The node starts at 100 entries and builds once, so it has a window before any property is
    // set.
    InitTableLength(100);
    RequestRebuild();
}

TzmDXTransTableWindow::~TzmDXTransTableWindow() = default;

void TzmDXTransTableWindow::SetzmDXWindowType(TDXWindowingtype type)
{
    if (!IsValidWindowType(type))
        return;
    // The same type with a file set still goes on, so choosing it drops the file and returns to
    // the computed shape.
    if (type == windowType_ && zmDXFilename().empty())
        return;
    BeforeChange();
    windowType_ = type;
    ClearFilename();
    RequestRebuild();
    AfterChange();
}

void TzmDXTransTableWindow::BuildTable(TableSlot& slot)
{
    slot.Bipolar = 0;
    slot.Bipolar = FillWindow(windowType_, slot.Samples(), zmDXdb0Level()) ? 1 : 0;
}

void TzmDXTransTableWindow::Loaded()
{
    TzmDXTransTable::Loaded();
    // Loading can change the type and length, so the table is built again.
    RequestRebuild();
}

} // namespace nd
