// TzmDXScalePoints: the owned, ordered points of a scale node's transfer curve, in increasing
// input dB. Changes through a point's setters are announced as changes of the owning node.
// Thread: GUI; may allocate.
#pragma once

#include "nodes/TransferCurve.h"
#include "nodes/TzmDXScalePoint.h"

#include <memory>
#include <string>
#include <vector>

namespace nd {

class TzmWStream;

class TzmDXScalePoints {
public:
    // node receives BeforeChange / AfterChange for edits of single points; may be nil.
    explicit TzmDXScalePoints(TzmWStream* node = nullptr)
        : node_(node)
    {
    }
    TzmDXScalePoints(const TzmDXScalePoints&) = delete;
    TzmDXScalePoints& operator=(const TzmDXScalePoints&) = delete;

    int Count() const { return static_cast<int>(points_.size()); }
    TzmDXScalePoint& Item(int index) { return *points_.at(static_cast<std::size_t>(index)); }
    const TzmDXScalePoint& Item(int index) const
    {
        return *points_.at(static_cast<std::size_t>(index));
    }

    // A new last point: input 0 dB when it is the first, else 1 dB above the last one; output
    // equal to its input.
    TzmDXScalePoint& Add();
    // A point at index (0 .. Count) with these values, as they are.
    TzmDXScalePoint& Insert(int index, TDXdb inputDb, TDXdb outputDb, bool canDelete = true);
    void Delete(int index);
    void Clear() { points_.clear(); }
    // Copies the values of other's points.
    void Assign(const TzmDXScalePoints& other);
    bool SameAs(const TzmDXScalePoints& other) const;

    // The levels of the points, in order.
    std::vector<CurvePoint> Levels() const;
    // One point per line: input dB, output dB and whether it can be deleted, e.g.
    // "-90 -90 false".
    std::string Text() const;
    // Replaces the points by those of text in the form of Text; throws std::invalid_argument
    // and changes nothing when a line does not fit.
    void SetText(const std::string& text);

private:
    friend class TzmDXScalePoint;
    void BeforeChange();
    void AfterChange();
    int IndexOf(const TzmDXScalePoint* point) const;

    TzmWStream* node_;
    std::vector<std::unique_ptr<TzmDXScalePoint>> points_;
};

} // namespace nd
