// The MIDI dialog on a real form over a fake MIDI system: an entry edited in either list is in
// force after "OK" and untouched after "Cancel"; "&New" and "&Delete"; Learn takes the message
// the form received last; the general page's choices reach the options and the ports.
#include "app/window/TfMidiDlg.h"

#include "app/MidiDialogLogic.h"
#include "app/TfMidi.h"
#include "app/TzmNimbuloProps.h"
#include "app/window/TfMidiMap.h"
#include "engine/QueuedGuiDispatcher.h"
#include "midi/FakeMidiPortSystem.h"
#include "midi/TzmDXMidiIn.h"
#include "midi/TzmDXMidiOut.h"
#include "support/IniFile.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace nd::test {
namespace {

    // Builds a controller entry from an action, a control number and a channel, leaving every
    // other field at its default.
    TnblMidiController Controller(std::uint8_t action, int number, int channel)
    {
        TnblMidiController c;
        c.Action = action;
        c.ControlNumber = number;
        c.Channel = channel;
        return c;
    }

    // Public: the table's edits reach the dialog's controls through the fixture.
    class TfMidiDlgTest : public ::testing::Test {
    public:
        // The fake MIDI system offers one input, "Keys", and one output, "Faders". The form gets
        // two controllers (action 31, number 7, channel 1 and action 40, number 10, channel 2) and
        // one key range from 36 to 48, kept in original for the comparisons.
        void SetUp() override
        {
            world.inputs = { "Keys" };
            world.outputs = { "Faders" };
            TnblMidiKey key;
            key.From = 36;
            key.To = 48;
            original = { { Controller(31, 7, 1), Controller(40, 10, 2) }, { key } };
            form.SetMapping(original);
        }
        // Finds a dialog child by object name anywhere below the dialog and reports the name when
        // it is missing.
        template <class T> T& Child(const char* name)
        {
            T* child = dialog->findChild<T*>(name);
            EXPECT_NE(child, nullptr) << name;
            return *child;
        }
        // A fresh logic object and dialog are made on each call, so every opening starts from the
        // form's current mapping.
        void Open()
        {
            logic = std::make_unique<MidiDialogLogic>(form);
            dialog = std::make_unique<TfMidiDlg>(*logic);
            dialog->show();
        }
        void Click(const char* button) { Child<QPushButton>(button).click(); }
        // A missing item returns "(none)", which tells a missing cell apart from a cell with empty
        // text.
        std::string Cell(const char* grid, int row, int column)
        {
            QTableWidgetItem* item = Child<QTableWidget>(grid).item(row, column);
            return item ? item->text().toStdString() : "(none)";
        }
        // Runs the GUI thread until the form has handled a message fed into the input port.
        void Play(std::initializer_list<std::uint8_t> bytes)
        {
            const std::vector<std::uint8_t> b(bytes);
            // Data bytes that are not given count as 0. For example, { 0x91, 60, 100 } packs all
            // three bytes, and a one-byte message packs its status with two zeros.
            const TMIDIShortEvent expected
                = PackShortEvent(b[0], b.size() > 1 ? b[1] : 0, b.size() > 2 ? b[2] : 0);
            world.Feed(b);
            // The wait ends when the form's last event equals the packed message; the test fails
            // here if RunUntil gives up.
            ASSERT_TRUE(gui.RunUntil([&] { return form.LastMidiEvent() == expected; }));
        }

        // Declaration order matters here. The dispatcher and the fake MIDI scope come before the
        // form, so they are in place while the form is built and are destroyed after it. The
        // dialog comes after the logic it was built on, so it is destroyed first.
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher installed { &gui };
        FakeMidiWorld world;
        FakeMidiScope scope { world };
        RecordingDialogs dialogs;
        TfMidi form;
        TnblMidiContainer original;
        std::unique_ptr<MidiDialogLogic> logic;
        std::unique_ptr<TfMidiDlg> dialog;
    };

    // Each case selects a row, makes one edit and checks the grid cell that shows it. It is run
    // once closed with OK and once with Cancel.
    TEST_F(TfMidiDlgTest, AnEditedEntryIsInForceAfterOkAndUntouchedAfterCancel)
    {
        struct Case {
            const char* what;
            const char* grid;
            int row;
            std::function<void(TfMidiDlgTest&)> edit;
            std::function<void(TnblMidiContainer&)> expect;
            int column; // a grid cell that shows the change
            std::string cell;
        };
        // The cases include several rules of the editors. A type without a control number clears
        // it to 0 and shows "-". A From above To (60 over 48) raises To to 60, and a To below From
        // (20 under 36) lowers From to 20. Dragging the key curve's last knob from height 100 down
        // to 40 leaves two points, which column 6 counts.
        const Case cases[] = {
            { "controller channel", "sgController", 1,
                [](auto& t) { t.template Child<QSpinBox>("seControllerChannel").setValue(5); },
                [](auto& m) { m.Controllers[1].Channel = 5; }, 2, "5" },
            { "controller number", "sgController", 0,
                [](auto& t) { t.template Child<QSpinBox>("seControllerNumber").setValue(64); },
                [](auto& m) { m.Controllers[0].ControlNumber = 64; }, 3, "64" },
            { "controller type without a number", "sgController", 1,
                [](auto& t) { t.template Child<QComboBox>("cbControllerType").setCurrentIndex(2); },
                [](auto& m) {
                    m.Controllers[1].Type = TnblControllerType::ChannelAftertouch;
                    m.Controllers[1].ControlNumber = 0;
                },
                3, "-" },
            { "controller action", "sgController", 0,
                [](auto& t) {
                    t.template Child<QComboBox>("cbControllerAction").setCurrentIndex(83);
                },
                [](auto& m) { m.Controllers[0].Action = 83; }, 4, "Direct Vol Ch. 3 " },
            { "controller receive off", "sgController", 1,
                [](auto& t) {
                    t.template Child<QCheckBox>("cbControllerReceive").setChecked(false);
                },
                [](auto& m) { m.Controllers[1].Receive = false; }, 0,
                LangText("nbl_MidiListSEnable") },
            { "controller curve inverted", "sgController", 0,
                [](auto& t) {
                    t.dialog->template findChild<TfMidiMap*>("fMidiMapController")
                        ->template findChild<QPushButton*>("bInvert")
                        ->click();
                },
                [](auto& m) { m.Controllers[0].Map = InvertedMidiMap(); }, 5,
                LangText("nbl_MidiListGridInvert") },
            { "key curve dragged", "sgKey", 0,
                [](auto& t) {
                    auto* field = t.dialog->template findChild<TfMidiMap*>("fMidiMapKey")
                                      ->template findChild<QWidget*>("pbMap");
                    QTest::mousePress(field, Qt::LeftButton, {}, TfMidiMap::FieldPixel(127, 100));
                    for (const int y : { 80, 60, 40 })
                        QTest::mouseMove(field, TfMidiMap::FieldPixel(127, y));
                    QTest::mouseRelease(field, Qt::LeftButton, {}, TfMidiMap::FieldPixel(127, 40));
                },
                [](auto& m) {
                    m.Keys[0].Map = { { 0, 0 }, { 127, 40 } };
                },
                6, LangText("nbl_MidiListGridPoints") + "2" },
            { "key from above to raises to", "sgKey", 0,
                [](auto& t) { t.template Child<QSpinBox>("seKeyFrom").setValue(60); },
                [](auto& m) { m.Keys[0].From = m.Keys[0].To = 60; }, 4, "60" },
            { "key to below from lowers from", "sgKey", 0,
                [](auto& t) { t.template Child<QSpinBox>("seKeyTo").setValue(20); },
                [](auto& m) { m.Keys[0].From = m.Keys[0].To = 20; }, 3, "20" },
            { "key type", "sgKey", 0,
                [](auto& t) { t.template Child<QComboBox>("cbKeyType").setCurrentIndex(1); },
                [](auto& m) { m.Keys[0].Type = TnblKeyType::Velocity; }, 1, "Velocity" },
        };
        for (const Case& c : cases) {
            for (const bool ok : { true, false }) {
                // The mapping is reset before each run, so a case applied by OK does not carry
                // into the next run.
                form.SetMapping(original);
                Open();
                // Selecting the row first loads that entry into the editors, so the edit applies
                // to it.
                Child<QTableWidget>(c.grid).setCurrentCell(c.row, 0);
                c.edit(*this);
                EXPECT_EQ(Cell(c.grid, c.row, c.column), c.cell) << c.what;
                // The grid already shows the edit while the form's mapping is still the original;
                // only OK hands the change over.
                EXPECT_EQ(form.Mapping(), original) << c.what << ": nothing before OK";
                Click(ok ? "bOK" : "bCancel");
                // The expected mapping starts as the original, and only the OK run applies the
                // case's change to it.
                TnblMidiContainer expected = original;
                if (ok)
                    c.expect(expected);
                EXPECT_EQ(form.Mapping(), expected)
                    << c.what << (ok ? " after OK" : " after Cancel");
                EXPECT_EQ(dialog->result(), ok ? QDialog::Accepted : QDialog::Rejected);
            }
        }
    }

    TEST_F(TfMidiDlgTest, NewAppendsTheEditorsEntryAndDeleteRemovesTheSelectedOne)
    {
        // With an empty mapping the controller grid still shows one blank row, whose action cell
        // is empty.
        form.SetMapping({ {}, {} });
        Open();
        EXPECT_EQ(Child<QTableWidget>("sgController").rowCount(), 1) << "one blank row";
        EXPECT_EQ(Cell("sgController", 0, 4), "");
        Child<QSpinBox>("seControllerNumber").setValue(21);
        // New appends the editors' current values. The second New keeps number 21 and adds action
        // 18, so row 1 shows "Cloud Speed".
        Click("bControllerNew");
        Child<QComboBox>("cbControllerAction").setCurrentIndex(18);
        Click("bControllerNew");
        EXPECT_EQ(Cell("sgController", 0, 3), "21");
        EXPECT_EQ(Cell("sgController", 1, 4), "Cloud Speed");
        Child<QTableWidget>("sgController").setCurrentCell(0, 0);
        Click("bControllerDelete");
        // After row 0 is deleted, Apply hands over the single remaining controller (action 18,
        // number 21) without closing the dialog.
        Click("bApply");
        ASSERT_EQ(form.Mapping().Controllers.size(), 1u);
        EXPECT_EQ(form.Mapping().Controllers[0].Action, 18);
        EXPECT_EQ(form.Mapping().Controllers[0].ControlNumber, 21);
        Click("bControllerDelete");
        Click("bKeyNew");
        Click("bOK");
        EXPECT_TRUE(form.Mapping().Controllers.empty());
        // Deleting the last controller and adding a key leaves no controllers and exactly one
        // default-constructed key.
        EXPECT_EQ(form.Mapping().Keys, std::vector<TnblMidiKey>(1));
    }

    TEST_F(TfMidiDlgTest, LearnTakesTheMessageTheFormReceivedLast)
    {
        // Input port 0 is opened so that the fed bytes reach the form as received messages.
        form.Opt().SetzmMidiDeviceIn(0);
        form.SetMidiDevices();
        ASSERT_TRUE(form.MidiIn().IsOpen());
        Open();
        Play({ 0xB3, 21, 99 });
        dialog->ShowLastInput();
        EXPECT_EQ(Child<QLabel>("lLastInput").text().toStdString(),
            TzmDXMidiIn::FormatShortEvent(PackShortEvent(0xB3, 21, 99)));
        // Control change 0xB3 carries MIDI channel nibble 3, which the mapping holds as channel 4,
        // and control number 21.
        Click("bControllerLearn"); // on the first controller, channel 1
        // Note on 60 sets To, then From, to 60, and the later note off 64 sets To to 64. The key
        // keeps channel 0 although both messages name a channel.
        Play({ 0x91, 60, 100 });
        Click("bKeyLearnTo"); // takes no channel
        Click("bKeyLearnFrom");
        Play({ 0x80, 64, 0 });
        Click("bKeyLearnTo");
        Click("bOK");
        EXPECT_EQ(form.Mapping().Controllers[0].Channel, 4);
        EXPECT_EQ(form.Mapping().Controllers[0].ControlNumber, 21);
        // Learn changed only the selected first controller; the second stays as it was.
        EXPECT_EQ(form.Mapping().Controllers[1], original.Controllers[1]);
        EXPECT_EQ(form.Mapping().Keys[0].Channel, 0) << "a group for every channel stays one";
        EXPECT_EQ(form.Mapping().Keys[0].From, 60);
        EXPECT_EQ(form.Mapping().Keys[0].To, 64);
    }

    TEST_F(TfMidiDlgTest, TheGeneralPagesChoicesReachTheOptionsAndOpenThePorts)
    {
        Open();
        // With one port on each side, the input list holds one entry more than its ports and the
        // output list two more. Input index 1 and output index 2 therefore both select device 0.
        EXPECT_EQ(Child<QComboBox>("cbMidiIn").count(), 2);
        EXPECT_EQ(Child<QComboBox>("cbMidiOut").count(), 3);
        Child<QComboBox>("cbMidiIn").setCurrentIndex(1);
        Child<QComboBox>("cbMidiOut").setCurrentIndex(2);
        Child<QCheckBox>("cbMidiThru").setChecked(true);
        Child<QCheckBox>("cbMidiIncDec").setChecked(false);
        // The page index chosen here is stored in the options and shown again the next time the
        // dialog opens.
        Child<QTabWidget>("pcMidi").setCurrentIndex(2);
        Click("bOK");
        EXPECT_EQ(form.Opt().zmMidiDeviceIn(), 0);
        EXPECT_EQ(form.Opt().zmMidiDeviceOut(), 0);
        EXPECT_EQ(form.Opt().zmMidiDeviceOutName(), "Faders");
        EXPECT_TRUE(form.MidiIn().IsOpen());
        EXPECT_TRUE(form.MidiOut().IsOpen());
        EXPECT_TRUE(form.Opt().zmMidiThru());
        EXPECT_FALSE(form.Opt().zmMIDIIncDec());
        EXPECT_EQ(form.Opt().zmDialogIndexMidi(), 2);

        Open();
        EXPECT_EQ(Child<QTabWidget>("pcMidi").currentIndex(), 2) << "the page shown last";
        EXPECT_EQ(Child<QComboBox>("cbMidiOut").currentText(), "Faders");
        EXPECT_TRUE(Child<QCheckBox>("cbMidiThru").isChecked());
    }

    // What a caption or hint line of the language section sets on a widget of the dialog.
    std::string ShownText(QWidget& widget, const std::string& property)
    {
        if (property == "Hint")
            return widget.toolTip().toStdString();
        // Any other property name returns a marker that cannot equal a line's value, so the
        // failure shows the key.
        if (property != "Caption")
            return "(not a caption or hint: " + property + ")";
        // The check for a tab page must come first: the page is a plain widget whose caption is
        // its tab's text, and it lies on the tab widget's internal stack, two parents up.
        QWidget* stack = widget.parentWidget(); // a tab page lies on its tab widget's stack
        if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr))
            return tabs->tabText(tabs->indexOf(&widget)).toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(&widget))
            return button->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(&widget))
            return label->text().toStdString();
        if (auto* group = qobject_cast<QGroupBox*>(&widget))
            return group->title().toStdString();
        return widget.windowTitle().toStdString();
    }

    // Each key of the section is the dialog's name, then the child names leading to a widget, then
    // the property. Every key must name an existing widget, and every language file must list the
    // same keys in the same order.
    TEST_F(TfMidiDlgTest, EveryLineOfTheLanguageSectionsNamesAControlAndEnglishIsWhatItShows)
    {
        Open();
        const std::filesystem::path folder = std::filesystem::path(ND_SOURCE_DIR) / "support/lang";
        // The user's file starts as a copy of the English one.
        struct Language {
            const char* file;
            bool english;
        };
        const Language languages[]
            = { { "english.lng", true }, { "german.lng", false }, { "user.lng", true } };
        // One list of keys per language, filled in file order for the final comparisons.
        std::vector<std::string> paths[std::size(languages)];
        for (std::size_t language = 0; language < std::size(languages); ++language) {
            const auto file = IniFile::Load(folder / languages[language].file);
            ASSERT_TRUE(file);
            const IniSection* section = file->FindSection("fMidiDlg");
            ASSERT_NE(section, nullptr);
            for (const IniEntry& line : section->entries) {
                paths[language].push_back(line.key);
                std::vector<std::string> names;
                std::istringstream split(line.key);
                for (std::string name; std::getline(split, name, '.');)
                    names.push_back(name);
                ASSERT_GE(names.size(), 2u) << line.key;
                EXPECT_EQ(names.front(), "fMidiDlg") << line.key;
                QWidget* widget = dialog.get();
                // Each middle name is looked up below the widget found before it. A missing name
                // leaves null and ends the walk, which the next assertion reports.
                for (std::size_t i = 1; widget && i + 1 < names.size(); ++i)
                    widget = widget->findChild<QWidget*>(QString::fromStdString(names[i]));
                ASSERT_NE(widget, nullptr) << line.key;
                // Only the English file and the user's copy are compared with the shown texts; the
                // German file is only checked for naming real controls.
                if (languages[language].english) {
                    EXPECT_EQ(ShownText(*widget, names.back()), line.value) << line.key;
                }
            }
        }
        EXPECT_EQ(paths[0], paths[1]) << "German translates every English line";
        EXPECT_EQ(paths[0], paths[2]) << "the user's file has every English line";
    }

} // namespace
} // namespace nd::test
