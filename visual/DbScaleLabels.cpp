#include "visual/DbScaleLabels.h"

#include "engine/LevelFunctions.h"

#include <algorithm>
#include <cmath>

namespace nd {

namespace db_scale_labels {

    // Labels beyond the range land outside the rows and never fit, so only steps within one step
    // of the range are visited: a far-away warning level costs no loop over empty steps.
    double FirstStepAtOrAbove(double from, double step, double limit)
    {
        return from >= limit ? 0.0 : std::max(0.0, std::floor((limit - from) / step) - 1.0);
    }

} // namespace db_scale_labels

std::vector<DbScaleLabel> DbScaleLabels(
    const DbRows& rows, TDXdb warningDb, TDXdb stepDb, int textHeight)
{
    using namespace db_scale_labels;
    std::vector<DbScaleLabel> labels;
    if (!std::isfinite(warningDb) || !std::isfinite(stepDb))
        return labels;
    const double step = std::max(stepDb, 1.0);
    const auto add = [&](double dB, bool warning) {
        const int y = rows.RowY(rows.RowOfDb(dB));
        const int top = y - textHeight / 2;
        if (top >= rows.border && top + textHeight <= rows.height - rows.border)
            labels.push_back({ dB, warning, y, DbText(dB, false, true) });
    };
    // More labels than pixel lines cannot be read; the cap also ends the loops where a step is
    // too small to change a huge level in double precision.
    const int maxVisits = std::max(rows.height, 0) + 2;
    // Upwards from the warning level while the label stays at or below the top.
    int visits = 0;
    for (double k = FirstStepAtOrAbove(warningDb, step, rows.minDb); visits < maxVisits;
         ++k, ++visits) {
        const double dB = warningDb + k * step;
        if (dB > rows.maxDb)
            break;
        add(dB, true);
    }
    // Downwards while the previous label was at or above the bottom: one below it is tried.
    const double startK
        = warningDb > rows.maxDb ? std::max(1.0, std::floor((warningDb - rows.maxDb) / step)) : 1.0;
    visits = 0;
    for (double k = startK; visits < maxVisits && warningDb - (k - 1.0) * step >= rows.minDb;
         ++k, ++visits)
        add(warningDb - k * step, false);
    return labels;
}

} // namespace nd
