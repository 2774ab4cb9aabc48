/*
 * Setters of one curve point. Each rejects non-finite or unchanged values and wraps the store in
 * the owning collection's change bracket, which reaches the node if one is set.
 */
#include "nodes/TzmDXScalePoint.h"

#include "nodes/TzmDXScalePoints.h"

#include <algorithm>
#include <cmath>

namespace nd {

void TzmDXScalePoint::SetzmDXInputdB(TDXdb dB)
{
    if (!std::isfinite(dB))
        return;
    const int i = Index();
    // With neighbours at -10 and -5 dB, a request of -20 becomes -9 and a request of 0 becomes -6.
    // A point not found in its collection (index -1) is not clamped.
    if (i > 0)
        dB = std::max(dB, collection_->Item(i - 1).inputDb_ + 1.0);
    if (i >= 0 && i + 1 < collection_->Count())
        dB = std::min(dB, collection_->Item(i + 1).inputDb_ - 1.0);
    if (dB == inputDb_)
        return;
    collection_->BeforeChange();
    inputDb_ = dB;
    collection_->AfterChange();
}

void TzmDXScalePoint::SetzmDXOutputdB(TDXdb dB)
{
    if (!std::isfinite(dB) || dB == outputDb_)
        return;
    collection_->BeforeChange();
    outputDb_ = dB;
    collection_->AfterChange();
}

void TzmDXScalePoint::SetzmDXCanDelete(bool canDelete)
{
    if (canDelete == canDelete_)
        return;
    collection_->BeforeChange();
    canDelete_ = canDelete;
    collection_->AfterChange();
}

// Linear search through the collection.
int TzmDXScalePoint::Index() const { return collection_->IndexOf(this); }

} // namespace nd
