/*
 * Plots the active table of a table node over the origin cross. Its scroll and scale defaults
 * match the spectrum view, and setting or removing the node repaints only when source_ reports a
 * change.
 */
#include "visual/TzmDXViewTable.h"

namespace nd {

TzmDXViewTable::TzmDXViewTable(Component* owner, QWidget* parent)
    : TzmDXVisual2D(owner, parent)
{
    zmDXNullReset().SetzmDXx(5);
    zmDXScale().SetzmDXx(1.1);
    zmDXScale().SetzmDXy(0.4);
}

void TzmDXViewTable::SetzmDXTransTable(TzmDXTransTable* table)
{
    if (source_.Set(table))
        update();
}

void TzmDXViewTable::PaintContent(QPainter& painter)
{
    PaintOriginCross(painter);
    if (const TzmDXTransTable* table = source_.get()) {
        const TableSlot& slot = table->ActiveTable();
        // The slot's length, not the size of the sample span, sets how many samples are drawn,
        // starting at sample 0.
        PaintSeries(painter, slot.Samples(), slot.length, 0, table->zmDXdb0Level());
    }
}

void TzmDXViewTable::Notification(Component* component, Operation operation)
{
    TzmDXVisual2D::Notification(component, operation);
    if (operation == Operation::Remove && source_.Forget(component))
        update();
}

} // namespace nd
