// The curve editor under the mouse: clicks insert knobs only inside the curve, drags keep a knob
// between its neighbours, a right click or a drag out takes one away while more than two remain,
// the buttons reset and invert, and the labels follow the pointer.
#include "app/window/TfMidiMap.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // Left only presses, so Move and Release steps can follow as a drag; Right presses and
    // releases in one step. Coordinates are in curve units, not pixels.
    struct Step {
        enum Kind { Left, Right, Move, Release } kind;
        int x, y; // curve units
    };

    // Wraps a shown editor and records how many change reports it made and the map in the last
    // one.
    struct EditorProbe {
        TfMidiMap editor;
        QWidget* field = nullptr;
        int reports = 0;
        TnblMidiMapSet reported;

        explicit EditorProbe(const TnblMidiMapSet& map)
        {
            editor.SetMap(map);
            // The handler is set after SetMap, so the count only covers what the steps do.
            editor.OnChange = [this](const TnblMidiMapSet& m) {
                ++reports;
                reported = m;
            };
            editor.show();
            field = editor.findChild<QWidget*>("pbMap");
        }
        void Run(const Step& s)
        {
            // FieldPixel converts curve units into a pixel inside the field, so the steps stay
            // independent of the field's size.
            const QPoint at = TfMidiMap::FieldPixel(s.x, s.y);
            switch (s.kind) {
            case Step::Left:
                QTest::mousePress(field, Qt::LeftButton, {}, at);
                break;
            case Step::Right:
                QTest::mousePress(field, Qt::RightButton, {}, at);
                QTest::mouseRelease(field, Qt::RightButton, {}, at);
                break;
            case Step::Move:
                QTest::mouseMove(field, at);
                break;
            case Step::Release:
                QTest::mouseRelease(field, Qt::LeftButton, {}, at);
                break;
            }
        }
    };

    // kThree peaks at 64 with the ends at 0 and 127; kInner's knobs at 20 and 100 leave room
    // outside the curve on both sides.
    const TnblMidiMapSet kThree = { { 0, 0 }, { 64, 100 }, { 127, 0 } };
    const TnblMidiMapSet kInner = { { 20, 0 }, { 100, 100 } };

    TEST(TfMidiMap, TheMouseInsertsMovesAndDeletesKnobsWithinTheirBounds)
    {
        using S = Step;
        struct Case {
            const char* what;
            TnblMidiMapSet start;
            std::vector<Step> steps;
            TnblMidiMapSet end;
        };
        // A dragged knob stops one unit short of its neighbours: 64 dragged to 127 ends at 126,
        // and dragged to 0 ends at 1. The last knob clamps to 127 in X and 100 in Y. A knob pulled
        // out stays deleted after coming back. With only two knobs, the pulled knob stays and its
        // Y clamps from -40 to 0.
        const Case cases[] = {
            { "a click between knobs inserts one", DefaultMidiMap(),
                { { S::Left, 40, 70 }, { S::Release, 40, 70 } },
                { { 0, 0 }, { 40, 70 }, { 127, 100 } } },
            { "the inserted knob follows the drag", DefaultMidiMap(),
                { { S::Left, 40, 70 }, { S::Move, 50, 20 }, { S::Release, 50, 20 } },
                { { 0, 0 }, { 50, 20 }, { 127, 100 } } },
            { "no knob before the first", kInner, { { S::Left, 10, 50 }, { S::Release, 10, 50 } },
                kInner },
            { "no knob after the last", kInner, { { S::Left, 110, 50 }, { S::Release, 110, 50 } },
                kInner },
            { "a drag stops short of the next knob", kThree,
                { { S::Left, 64, 100 }, { S::Move, 127, 60 }, { S::Release, 127, 60 } },
                { { 0, 0 }, { 126, 60 }, { 127, 0 } } },
            { "a drag stops short of the previous knob", kThree,
                { { S::Left, 64, 100 }, { S::Move, 0, 60 }, { S::Release, 0, 60 } },
                { { 0, 0 }, { 1, 60 }, { 127, 0 } } },
            { "the last knob reaches 127 and Y stays within 0 to 100", kInner,
                { { S::Left, 100, 100 }, { S::Move, 135, 108 }, { S::Release, 135, 108 } },
                { { 20, 0 }, { 127, 100 } } },
            { "pulled out of the field, a knob goes", kThree,
                { { S::Left, 64, 100 }, { S::Move, 64, 140 }, { S::Move, 64, 50 },
                    { S::Release, 64, 50 } },
                { { 0, 0 }, { 127, 0 } } },
            { "one of two knobs stays when pulled out", DefaultMidiMap(),
                { { S::Left, 127, 100 }, { S::Move, 127, -40 }, { S::Release, 127, -40 } },
                { { 0, 0 }, { 127, 0 } } },
            { "a right click deletes a knob", kThree, { { S::Right, 63, 99 } },
                { { 0, 0 }, { 127, 0 } } },
            { "a right click keeps one of two knobs", DefaultMidiMap(), { { S::Right, 0, 0 } },
                DefaultMidiMap() },
        };
        for (const Case& c : cases) {
            // A new probe per case, so the report count starts at 0.
            EditorProbe probe(c.start);
            ASSERT_NE(probe.field, nullptr);
            for (const Step& s : c.steps)
                probe.Run(s);
            EXPECT_EQ(probe.editor.Map(), c.end) << c.what;
            // An unchanged map must have made no report; a changed one must have reported, and the
            // last report must equal the final map.
            if (c.end == c.start) {
                EXPECT_EQ(probe.reports, 0) << c.what;
            } else {
                EXPECT_GT(probe.reports, 0) << c.what;
                EXPECT_EQ(probe.reported, c.end) << c.what << ": the last report";
            }
        }
    }

    TEST(TfMidiMap, ResetAndInvertReshapeTheCurveAndLabelsFollowThePointer)
    {
        EditorProbe probe(kThree);
        probe.editor.findChild<QPushButton*>("bInvert")->click();
        // Invert maps each Y to 100 minus Y: (0,0) becomes (0,100) and (64,100) becomes (64,0).
        EXPECT_EQ(probe.editor.Map(), (TnblMidiMapSet { { 0, 100 }, { 64, 0 }, { 127, 100 } }));
        probe.editor.findChild<QPushButton*>("bReset")->click();
        EXPECT_EQ(probe.editor.Map(), DefaultMidiMap());
        // Invert and Reset each report once.
        EXPECT_EQ(probe.reports, 2);

        // A move without a press shows the labels: X in curve units and Y in percent.
        probe.Run({ Step::Move, 90, 25 });
        const auto* x = probe.editor.findChild<QLabel*>("lX");
        const auto* y = probe.editor.findChild<QLabel*>("lY");
        EXPECT_TRUE(x->isVisible());
        EXPECT_EQ(x->text(), "90");
        EXPECT_EQ(y->text(), "25%");
        const QPoint knob = probe.field->mapTo(&probe.editor, TfMidiMap::FieldPixel(90, 25));
        // Each label's centre lies within one pixel of the pointer along its own axis.
        EXPECT_NEAR(x->geometry().center().x(), knob.x(), 1) << "under the pointer";
        EXPECT_NEAR(y->geometry().center().y(), knob.y(), 1) << "beside the pointer";
    }

} // namespace
} // namespace nd::test
