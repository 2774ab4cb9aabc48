// TzmDXScalePoint: one point of a scale node's transfer curve, an input level and the output
// level it maps to, in dB. Its setters announce the change as a change of the owning node.
// Thread: GUI; may allocate.
#pragma once

#include "engine/PropertyTypes.h"

namespace nd {

class TzmDXScalePoints;

class TzmDXScalePoint {
public:
    TzmDXScalePoint(TzmDXScalePoints& collection, TDXdb inputDb, TDXdb outputDb, bool canDelete)
        : collection_(&collection)
        , inputDb_(inputDb)
        , outputDb_(outputDb)
        , canDelete_(canDelete)
    {
    }

    TDXdb zmDXInputdB() const { return inputDb_; }
    // Kept at least 1 dB above the previous point and at most 1 dB below the next; a value that
    // is no finite number is ignored.
    void SetzmDXInputdB(TDXdb dB);
    TDXdb zmDXOutputdB() const { return outputDb_; }
    // A value that is no finite number is ignored.
    void SetzmDXOutputdB(TDXdb dB);
    bool zmDXCanDelete() const { return canDelete_; }
    void SetzmDXCanDelete(bool canDelete);

    // The position in the collection.
    int Index() const;

private:
    friend class TzmDXScalePoints;
    TzmDXScalePoints* collection_;
    TDXdb inputDb_;
    TDXdb outputDb_;
    bool canDelete_;
};

} // namespace nd
