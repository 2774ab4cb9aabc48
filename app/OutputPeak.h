// OutputPeak: the loudest output of the program since it was made, read from the output meters'
// hold levels. A hold outlasts several graphics ticks, so reading it once per tick misses no peak.
// Thread: GUI.
#pragma once

#include "engine/PropertyTypes.h"

#include <string>
#include <vector>

namespace nd {

class TfDSP;
class TzmDXAnalysePeak;

class OutputPeak {
public:
    explicit OutputPeak(const TfDSP& form);
    // Takes the meters' hold levels in; call once per graphics tick and once at the end.
    void Update();
    // True once any output was above silence.
    bool Heard() const { return peak_ != 0; }
    // "output peak -8.3 dB", or "the output was silent".
    std::string Text() const;

private:
    std::vector<const TzmDXAnalysePeak*> meters_;
    TDXSample32 peak_ = 0;
    TDXSample32 db0Level_ = 0;
};

} // namespace nd
