// The level slider with its labels, bevel and group buttons: what the labels say and do, the
// buttons' mutual exclusion and group message (followed by a real volume node), and the layout
// on the parent.
#include "nodes/TzmDXTransVol.h"
#include "support/WidgetProbes.h"
#include "visual/ProgramCursors.h"
#include "visual/TzmDXComboBox.h"
#include "visual/TzmDXTrackBarCombo.h"

#include <QTest>

#include <gtest/gtest.h>

namespace nd::test {
namespace track_bar_combo_test {

    class TrackBarComboTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            frame.resize(200, 300);
            // The slider is placed at 20, 40, sized 31 by 69, on a frame with six captioned group
            // buttons and no space between them. It shares the hub with a volume node, so messages
            // reach the node.
            combo = new TzmDXTrackBarCombo(nullptr, &frame);
            combo->setGeometry(20, 40, 31, 69);
            combo->SetzmDXShowCaption(true);
            combo->SetzmDXShowValue(true);
            combo->SetzmDXGroupButtonsSpace(0);
            combo->SetzmDXGroupButtons(6);
            combo->SetzmDXGroupButtonsCaption(true);
            combo->zmDXMessagerLink().SetMessager(&hub);
            vol.zmDXMessagerLink().SetMessager(&hub);
            frame.show();
        }

        std::string ValueLabel() const { return combo->ValueLabel()->text().toStdString(); }
        // Left click at the centre of the widget's own rectangle.
        void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

        Component form { nullptr };
        TzmDXMessager hub { &form };
        TzmDXTransVol vol { &form };
        QWidget frame;
        TzmDXTrackBarCombo* combo = nullptr;
    };

    TEST_F(TrackBarComboTest, theValueLabelFollowsTheLevelAndTheLabelsSetZeroDecibelsOrMute)
    {
        EXPECT_EQ(combo->CaptionLabel()->text(), "Vol");
        // A new slider stands at its lowest position, shown as Mute.
        EXPECT_EQ(ValueLabel(), "Mute");
        combo->SetzmDXValuedB(-6);
        // Positive levels get a plus sign; the unit follows the number directly, spacing included.
        EXPECT_EQ(ValueLabel(), "-6dB");
        combo->SetzmDXValuedB(3);
        EXPECT_EQ(ValueLabel(), "+3dB");
        combo->SetzmDXUnit(" dB");
        EXPECT_EQ(ValueLabel(), "+3 dB");

        combo->SetzmDXValueShowdB(false);
        combo->SetzmDXValueShowdB(true);
        // Turning dB display off empties the unit only when it is exactly "dB". Turning it back on
        // restores "dB".
        EXPECT_EQ(combo->zmDXUnit(), " dB") << "only a unit of exactly dB is emptied";
        combo->SetzmDXUnit("dB");
        combo->SetzmDXValueShowdB(false);
        EXPECT_EQ(combo->zmDXUnit(), "");
        // Without dB the label shows the sample level: 1023 * 10^(3/20) = 1445.0.
        EXPECT_EQ(ValueLabel(), "1445") << "the sample level of +3 dB on 1023";
        combo->SetzmDXValueShowdB(true);
        EXPECT_EQ(combo->zmDXUnit(), "dB");

        // A click on the caption sets 0 dB, which the node receives as volume 1023. A click on the
        // value label drops the slider to position 0, Mute, and the node to 0.
        Click(combo->CaptionLabel());
        EXPECT_EQ(combo->zmDXValuedB(), 0);
        EXPECT_EQ(vol.zmDXVolume(), 1023) << "the node got the level";
        Click(combo->ValueLabel());
        EXPECT_EQ(combo->zmDXPosition(), 0);
        EXPECT_EQ(ValueLabel(), "Mute");
        EXPECT_EQ(vol.zmDXVolume(), 0);

        combo->SetCaption("Out L");
        EXPECT_EQ(combo->CaptionLabel()->text(), "Out L");
        EXPECT_TRUE(IsCursorRegistered(kResetCursorNumber));
        EXPECT_EQ(combo->ValueLabel()->cursor().shape(), Qt::BitmapCursor) << "the reset cursor";
    }

    TEST_F(TrackBarComboTest, groupButtonsExcludeEachOtherAndSendTheGroupTheNodeFollows)
    {
        MessageRecorder rec(hub);
        auto buttons = combo->GroupButtons();
        ASSERT_EQ(buttons.size(), 6u);
        // Buttons are labelled from 1, so index 1 reads "2" and selects group 2.
        EXPECT_EQ(buttons[1]->text(), "2");

        Click(buttons[1]);
        EXPECT_EQ(combo->zmDXGroup(), 2);
        EXPECT_EQ(rec.Named("M_Group").back().IntValue, 2);
        EXPECT_EQ(vol.zmDXGroup(), 2);
        Click(buttons[4]);
        EXPECT_FALSE(buttons[1]->isChecked()) << "one group at a time";
        EXPECT_TRUE(buttons[4]->isChecked());
        EXPECT_EQ(vol.zmDXGroup(), 5);
        // Clicking the button that is down raises it and sends group 0.
        Click(buttons[4]);
        EXPECT_EQ(combo->zmDXGroup(), 0) << "the button that was down releases: group 0";
        EXPECT_EQ(rec.Named("M_Group").back().IntValue, 0);
        for (auto* b : buttons)
            EXPECT_FALSE(b->isChecked()) << "all may be up";

        // Told by the node: applied at the tick with the matching button down, not sent back.
        rec.Clear();
        // The node's change is applied only at the next tick. The check over the recorder shows
        // the slider sent nothing while taking it up.
        vol.SetzmDXGroup(4);
        EXPECT_EQ(combo->zmDXGroup(), 0);
        BroadcastTick(hub);
        EXPECT_EQ(combo->zmDXGroup(), 4);
        EXPECT_TRUE(buttons[3]->isChecked());
        for (std::size_t i = 0; i < rec.messages.size(); ++i)
            EXPECT_NE(rec.senders[i], combo) << rec.messages[i].Name.Str();
    }

    TEST_F(TrackBarComboTest, labelsAndButtonsStandAroundTheSliderAndFollowItsVisibility)
    {
        const int h = combo->CaptionLabel()->height();
        // The caption sits directly above the slider, full width and h tall. The value label
        // starts at the slider's bottom, 40 + 69 = 109.
        EXPECT_EQ(combo->CaptionLabel()->geometry(), QRect(20, 40 - h, 31, h));
        EXPECT_EQ(combo->ValueLabel()->geometry(), QRect(20, 109, 31, h));
        const auto buttons = combo->GroupButtons();
        // Button rows start 2 pixels below the value label, 1 pixel in from the left edge, with 10
        // by 10 buttons three to a row. Index 4 is the second button of the second row: x 21 + 10,
        // y one row down.
        const int firstRow = 109 + h + 2;
        EXPECT_EQ(buttons[0]->geometry(), QRect(21, firstRow, 10, 10));
        EXPECT_EQ(buttons[4]->geometry(), QRect(31, firstRow + 10, 10, 10)) << "3 to a row";

        combo->move(60, 50);
        EXPECT_EQ(combo->CaptionLabel()->geometry().topLeft(), QPoint(60, 50 - h));
        // Moving the slider carries the labels and buttons with it: the rows now start at 50 + 69
        // = 119.
        EXPECT_EQ(combo->GroupButtons()[0]->geometry().topLeft(), QPoint(61, 119 + h + 2));

        combo->SetzmDXShowBewel(true);
        EXPECT_TRUE(combo->Bevel()->isVisible());
        // The bevel reaches 2 pixels beyond the slider on each side: 31 + 4 = 35 wide. Its height
        // covers both labels, the slider, two button rows of 10, 2 pixels of gap and 2 of margin.
        EXPECT_EQ(combo->Bevel()->geometry(), QRect(58, 50 - h - 2, 35, 2 * h + 69 + 2 * 10 + 4));

        combo->hide();
        // Hiding, showing and disabling the slider carry over to its labels and buttons. The
        // buttons can also be hidden on their own.
        EXPECT_FALSE(combo->CaptionLabel()->isVisible());
        EXPECT_FALSE(combo->GroupButtons()[0]->isVisible());
        combo->show();
        EXPECT_TRUE(combo->ValueLabel()->isVisible());
        combo->SetzmDXGroupButtonsVisible(false);
        EXPECT_FALSE(combo->GroupButtons()[0]->isVisible());
        combo->setEnabled(false);
        EXPECT_FALSE(combo->CaptionLabel()->isEnabled());
    }

    TEST(TzmDXComboBox, isAComponentWithTheBanner)
    {
        Component form(nullptr);
        TzmDXComboBox box(&form);
        EXPECT_EQ(box.Owner(), &form);
        EXPECT_EQ(box.zmDXAbout(), kLibraryBanner);
    }

} // namespace track_bar_combo_test
} // namespace nd::test
