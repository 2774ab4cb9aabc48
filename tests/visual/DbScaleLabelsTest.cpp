// Where a dB scale puts its labels.
#include "visual/DbScaleLabels.h"

#include <gtest/gtest.h>

#include <string>

namespace nd {
namespace db_scale_labels_test {

    std::string Texts(const std::vector<DbScaleLabel>& labels)
    {
        std::string s;
        for (const auto& l : labels)
            s += l.text + (l.warning ? "! " : " ");
        return s;
    }

    TEST(DbScaleLabels, warningLabelsUpwardsThenTheOthersDownwardsKeepingThoseThatFit)
    {
        const struct {
            DbRows rows;
            double warning, step;
            int textHeight;
            const char* texts;
        } cases[] = {
            // The level window's scale beside the input meter (border 0).
            // The level window's scale beside the input meter (border 0); +10 sits on the top line
            // and
            // half of its text would hang out.
            { { 136, 0, -60, 10 }, 0, 10, 8, "+0! -10 -20 -30 -40 -50 " },
            // A text two lines high fits on the bottom line.
            { { 136, 0, -60, 10 }, 0, 10, 2, "+0! -10 -20 -30 -40 -50 -60 " },
            // The default range and step.
            { { 120, 0, -96, 40 }, 0, 20, 8, "+0! +20! -20 -40 -60 -80 " },
            { { 40, 0, -3, 3 }, 0, 0.1, 8, "+0! +1! +2! -1 -2 " }, // a step below 1 dB is 1 dB
            // A warning level above the range: every label in the normal colour.
            { { 120, 0, -96, 40 }, 100, 20, 8, "+20 +0 -20 -40 -60 -80 " },
            // Far below: every label in the warning colour, and no loop over a billion steps.
            { { 120, 0, -96, 40 }, -1e9, 20, 8, "-80! -60! -40! -20! +0! +20! " },
            { { 4, 2, -60, 10 }, 0, 10, 8, "" }, // no room inside the border
        };
        for (const auto& c : cases)
            EXPECT_EQ(Texts(DbScaleLabels(c.rows, c.warning, c.step, c.textHeight)), c.texts)
                << c.rows.minDb << ".." << c.rows.maxDb << " warning " << c.warning;
    }

    TEST(DbScaleLabels, eachLabelIsCentredOnTheRowOfItsLevel)
    {
        const DbRows rows { 136, 0, -60, 10 };
        for (const auto& l : DbScaleLabels(rows, 0, 10, 8))
            EXPECT_EQ(l.centreY, rows.RowY(rows.RowOfDb(l.dB))) << l.text;
    }

} // namespace db_scale_labels_test
} // namespace nd
