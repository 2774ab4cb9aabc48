// TzmDXViewTable: plots the table a table node uses now, the whole table across the view.
// Thread: GUI. The node's active table is complete before it is switched to and stays until the
// GUI thread next frees replaced tables, so painting reads it without a copy.
#pragma once

#include "nodes/TzmDXTransTable.h"
#include "visual/TzmDXVisual2D.h"
#include "visual/ViewSource.h"

namespace nd {

class TzmDXViewTable : public TzmDXVisual2D {
public:
    explicit TzmDXViewTable(Component* owner = nullptr, QWidget* parent = nullptr);

    TzmDXTransTable* zmDXTransTable() const { return source_.get(); }
    void SetzmDXTransTable(TzmDXTransTable* table);

    void PaintContent(QPainter& painter) override;
    void Notification(Component* component, Operation operation) override;

private:
    ViewSource<TzmDXTransTable> source_ { *this };
};

} // namespace nd
