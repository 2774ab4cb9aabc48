/*
 * Tracks the loudest hold level across whichever standard output meters the form has, keeping the
 * 0 dB reference of the meter that gave it, and formats that peak in dB.
 */
#include "app/OutputPeak.h"

#include "app/StandardGraph.h"
#include "app/TfDSP.h"
#include "engine/LevelFunctions.h"
#include "nodes/TzmDXAnalysePeak.h"

#include <cstdio>

namespace nd {

OutputPeak::OutputPeak(const TfDSP& form)
{
    for (const std::string& name : StandardOutputMeterNames())
        if (auto* meter = form.Node<TzmDXAnalysePeak>(name))
            meters_.push_back(meter);
}

void OutputPeak::Update()
{
    for (const TzmDXAnalysePeak* meter : meters_)
        if (meter->zmDXHoldLevel() > peak_) {
            peak_ = meter->zmDXHoldLevel();
            db0Level_ = meter->zmDXdb0Level();
        }
}

std::string OutputPeak::Text() const
{
    if (peak_ == 0)
        return "the output was silent";
    char text[48];
    std::snprintf(text, sizeof text, "output peak %.1f dB", LevelToDb(peak_, db0Level_));
    return text;
}

} // namespace nd
