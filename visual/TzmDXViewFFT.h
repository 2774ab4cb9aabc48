// TzmDXViewFFT: plots a spectrum node's frame: its 2 * zmDXFrameSize values, read as
// single-precision numbers and rounded; a value that is not a finite number is drawn as 0.
// Thread: GUI. The frame belongs to the GUI thread, so painting reads it directly.
#pragma once

#include "nodes/TzmDXAnalyseFFT.h"
#include "visual/TzmDXVisual2D.h"
#include "visual/ViewSource.h"

#include <cstdint>
#include <vector>

namespace nd {

// The frame's values in order (each entry's two values), rounded to integers.
std::vector<std::int32_t> FrameValues(const std::vector<TDXFFTFrameEntry>& frame);

class TzmDXViewFFT : public TzmDXVisual2D {
public:
    explicit TzmDXViewFFT(Component* owner = nullptr, QWidget* parent = nullptr);

    TzmDXAnalyseFFT* zmDXAnalyseFFT() const { return source_.get(); }
    void SetzmDXAnalyseFFT(TzmDXAnalyseFFT* node);

    void PaintContent(QPainter& painter) override;
    void Notification(Component* component, Operation operation) override;

private:
    ViewSource<TzmDXAnalyseFFT> source_ { *this };
};

} // namespace nd
