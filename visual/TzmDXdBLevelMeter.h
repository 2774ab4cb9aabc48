// TzmDXdBLevelMeter: the segmented level meter: a bar that jumps up with the peak and falls back
// a few rows per tick, a hold line above it and an optional trigger mark. The colour of every row
// is kept in the meter's own state; a tick repaints only the rows whose colour changed, into the
// back buffer and onto the screen.
// Thread: GUI.
#pragma once

#include "visual/LevelMeterRows.h"
#include "visual/TzmDXdbLevel.h"

#include <QImage>

#include <cstdint>

namespace nd {

class TzmDXdBLevelMeter : public TzmDXdbLevel {
public:
    explicit TzmDXdBLevelMeter(Component* owner = nullptr, QWidget* parent = nullptr);

    // Rows the bar falls per tick; negative values become 0.
    std::int32_t zmDXDecay() const { return decay_; }
    void SetzmDXDecay(std::int32_t rows);

    // The rows of the bar, the hold line and the trigger mark as last drawn.
    const MeterMarks& Marks() const { return rows_.Marks(); }
    // How many row lines were painted since the meter was made: the cost of its repaints.
    std::int64_t RowsPainted() const { return rowsPainted_; }

    // After the level queries: the bar falls and rises, and the rows are drawn when a mark moved.
    void TimerStep() override;
    // The bar rises to the peak at once (outside design time), then the rows are drawn.
    void LevelChanged() override;
    // The bar is set to the peak and the whole meter repainted.
    void RangeChanged() override;
    // Brings every row to the colour its marks ask for, repainting only the rows that change.
    virtual void DrawRows();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MeterColours Colours() const;
    // Paints the rows whose colour changed into the back buffer; returns them.
    const std::vector<int>& PaintChangedRows();
    // The back buffer fits the widget and its background; otherwise it is made anew.
    void EnsureBuffer();

    std::int32_t decay_ = 1;
    LevelMeterRows rows_;
    QImage buffer_;
    TColor bufferBackground_ = 0;
    std::int64_t rowsPainted_ = 0;
};

} // namespace nd
