/*
 * A modal MIDI dialog over a MidiDialogLogic: one page for the ports, thru and encoder options,
 * and two pages that list controller and key-group entries in a read-only grid beside editors for
 * the selected entry. Any editor change is written straight into the logic's mapping for the
 * selected entry, after which the grid is refilled. New appends the editors' values and Delete
 * removes the selected row. The loading_ flag stops the signals raised while editors are filled
 * from an entry from being taken as edits. OK and Apply copy the general options into the logic
 * and call its Apply, and a timer polls the last MIDI event for the status label.
 */
#include "app/window/TfMidiDlg.h"

#include "app/MidiDialogLogic.h"
#include "app/window/QtTranslatableNode.h"
#include "app/window/TfMidiMap.h"
#include "midi/TzmDXMidiIn.h"
#include "support/LanguageTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace nd {
namespace TfMidiDlgFile {

    // Polling period of the last-input label, so a received message shows up within half a second.
    constexpr int kLastInputMs = 500;
    constexpr int kGridMinimumWidth = 430;

    QString Text(const std::string& text) { return QString::fromStdString(text); }

    // Converts each string in order, as combo box items.
    QStringList Texts(const std::vector<std::string>& texts)
    {
        QStringList list;
        for (const std::string& text : texts)
            list << Text(text);
        return list;
    }

    // Looks up each language key with LangText, keeping key order; used for the grid column
    // titles.
    QStringList LanguageTexts(std::initializer_list<const char*> keys)
    {
        QStringList list;
        for (const char* key : keys)
            list << Text(LangText(key));
        return list;
    }

    // Sets the object name and returns the same widget, so a widget can be built, named and placed
    // in one expression.
    template <class Widget> Widget* Named(Widget* widget, const QString& name)
    {
        widget->setObjectName(name);
        return widget;
    }

    // An editor row: its caption in the first column, the editor in the second.
    QLabel* AddRow(QGridLayout& grid, int row, const QString& labelName, const QString& caption,
        QWidget* editor, QWidget* extra = nullptr)
    {
        // The buddy lets the caption's & mnemonic move focus to the editor.
        auto* label = Named(new QLabel(caption), labelName);
        label->setBuddy(editor);
        grid.addWidget(label, row, 0);
        grid.addWidget(editor, row, 1);
        // A third column holds an optional companion such as a Learn button.
        if (extra)
            grid.addWidget(extra, row, 2);
        return label;
    }

    // Every spin box starts at 0; for the channel editor 0 shows the special "all channels" text.
    QSpinBox* SpinBox(const QString& name, int maximum)
    {
        auto* spin = Named(new QSpinBox, name);
        spin->setRange(0, maximum);
        return spin;
    }

    // Writes the rows into the grid and marks the selected one, without reporting a selection.
    void FillGrid(
        QTableWidget& grid, const std::vector<std::vector<std::string>>& rows, int selected)
    {
        // Blocks the grid's signals until return, so setting rows and the current cell does not
        // fire currentCellChanged and re-enter ShowControllers or ShowKeys.
        const QSignalBlocker quiet(grid);
        grid.setRowCount(static_cast<int>(rows.size()));
        // Existing items are reused and only missing cells get new ones; a row shorter than the
        // column count leaves the remaining cells empty.
        for (int r = 0; r < grid.rowCount(); ++r) {
            for (int c = 0; c < grid.columnCount(); ++c) {
                QTableWidgetItem* item = grid.item(r, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    grid.setItem(r, c, item);
                }
                const std::vector<std::string>& row = rows[static_cast<std::size_t>(r)];
                item->setText(c < static_cast<int>(row.size()) ? Text(row[c]) : QString());
            }
        }
        grid.resizeColumnsToContents();
        // Keeps the current column when one exists, else column 0, so changing the selected row
        // does not move across columns.
        if (selected >= 0)
            grid.setCurrentCell(selected, grid.currentColumn() < 0 ? 0 : grid.currentColumn());
        else
            grid.clearSelection();
    }

    // The entry to show: the one selected, else the nearest; -1 for an empty list.
    template <class Entry> int ValidSelection(const std::vector<Entry>& list, int selected)
    {
        // Clamps into the list: with three entries, 5 gives 2 and -1 gives 0. So after
        // ShowControllers or ShowKeys a non-empty list always has an entry selected.
        return list.empty() ? -1 : std::clamp(selected, 0, static_cast<int>(list.size()) - 1);
    }

    template <class Entry> void DeleteSelected(std::vector<Entry>& list, int& selected)
    {
        // An out-of-range selection, including -1, deletes nothing.
        if (selected < 0 || selected >= static_cast<int>(list.size()))
            return;
        list.erase(list.begin() + selected);
        // Deleting index 2 of three moves the selection to 1; deleting the only entry leaves -1.
        selected = ValidSelection(list, selected);
    }

    template <class Entry> Entry* SelectedEntry(std::vector<Entry>& list, int selected)
    {
        // Null means the editors hold values that belong to no listed entry.
        return selected >= 0 && selected < static_cast<int>(list.size())
            ? &list[static_cast<std::size_t>(selected)]
            : nullptr;
    }

} // namespace TfMidiDlgFile

using namespace TfMidiDlgFile;

TfMidiDlg::TfMidiDlg(MidiDialogLogic& logic, QWidget* parent)
    : QDialog(parent)
    , logic_(logic)
{
    setObjectName("fMidiDlg");
    setWindowTitle("MIDI");
    auto* layout = new QVBoxLayout(this);
    pages_ = Named(new QTabWidget, "pcMidi");
    // The tab order must follow MidiDialogLogic::Page, because LoadOptions and StoreOptions
    // convert between page and tab index by a plain cast.
    pages_->addTab(BuildGeneralPage(), "&General");
    pages_->addTab(BuildKeyPage(), "&Key-Groups");
    pages_->addTab(BuildControllerPage(), "&Controller");
    layout->addWidget(pages_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Named(new QLabel("Last MIDI Input:"), "lLastInputCaption"));
    lastInput_ = Named(new QLabel, "lLastInput");
    lastInput_->setMinimumWidth(200);
    bottom->addWidget(lastInput_, 1);
    auto* ok = Named(new QPushButton("OK"), "bOK");
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton("Cancel"), "bCancel");
    auto* apply = Named(new QPushButton("&Apply"), "bApply");
    for (QPushButton* button : { ok, cancel, apply })
        bottom->addWidget(button);
    layout->addLayout(bottom);
    // OK applies and closes; Apply applies and stays open; Cancel closes without calling
    // ApplyChanges.
    QObject::connect(ok, &QPushButton::clicked, this, [this] {
        ApplyChanges();
        accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(apply, &QPushButton::clicked, this, [this] { ApplyChanges(); });

    // Parented to the dialog, so it stops when the dialog is destroyed.
    lastInputTimer_ = new QTimer(this);
    QObject::connect(lastInputTimer_, &QTimer::timeout, this, [this] { ShowLastInput(); });
    lastInputTimer_->start(kLastInputMs);

    LoadOptions();
    // Without entries the editors start from a fresh one, ready for "&New".
    LoadController(TnblMidiController {});
    LoadKey(TnblMidiKey {});
    // Needs the grids built above; with a non-empty list it selects an entry and loads it over the
    // fresh defaults.
    ShowControllers();
    ShowKeys();
    ShowLastInput();
    // Runs last so it reaches every widget built above.
    TranslateWindow(*this, EngineLanguageIndex());
}

TfMidiDlg::~TfMidiDlg() = default;

QWidget* TfMidiDlg::BuildGeneralPage()
{
    auto* page = Named(new QWidget, "tsGeneral");
    auto* layout = new QVBoxLayout(page);
    auto* input = Named(new QGroupBox("MIDI &Input:"), "gbMidiIn");
    inputPort_ = Named(new QComboBox, "cbMidiIn");
    inputPort_->setToolTip("The port MIDI is received from");
    (new QVBoxLayout(input))->addWidget(inputPort_);
    auto* output = Named(new QGroupBox("MIDI &Output:"), "gbMidiOut");
    outputPort_ = Named(new QComboBox, "cbMidiOut");
    outputPort_->setToolTip(
        "The port parameter changes are sent to, so that motorised faders follow");
    (new QVBoxLayout(output))->addWidget(outputPort_);
    thru_ = Named(new QCheckBox("MIDI &Thru"), "cbMidiThru");
    incDec_
        = Named(new QCheckBox("Controller 96+97 receiving and interpretation."), "cbMidiIncDec");
    thru_->setToolTip("Passes every message received on to the MIDI output");
    incDec_->setToolTip("Endless encoders: controller 96 raises, 97 lowers the value of the "
                        "controller whose number it carries");
    for (QWidget* widget : std::initializer_list<QWidget*> { input, output, thru_, incDec_ })
        layout->addWidget(widget);
    layout->addStretch(1);
    return page;
}

// Builds a page shared by both lists; the prefix forms the object names, for example
// "sgController". The lambdas capture editors by reference and tell the two lists apart by
// comparing its address with controllers_, so editors must be one of those two members.
QWidget* TfMidiDlg::BuildEntryPage(EntryEditors& editors, const QString& prefix,
    const QStringList& titles, const std::vector<std::string>& types, const AddRows& addRows,
    const std::function<void()>& edited)
{
    auto* page = Named(new QWidget, "ts" + prefix);
    auto* layout = new QHBoxLayout(page);
    // One column per title.
    QTableWidget* grid = Named(new QTableWidget(0, static_cast<int>(titles.size())), "sg" + prefix);
    editors.grid = grid;
    grid->setHorizontalHeaderLabels(titles);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only; entries are changed only through the side editors.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumWidth(kGridMinimumWidth);
    grid->setToolTip("Click a row to edit its entry");
    layout->addWidget(grid, 1);

    auto* side = new QVBoxLayout;
    layout->addLayout(side);
    auto* fields = new QGridLayout;
    side->addLayout(fields);
    editors.type = Named(new QComboBox, "cb" + prefix + "Type");
    editors.type->addItems(Texts(types));
    AddRow(*fields, 0, "l" + prefix + "Type", "T&ype:", editors.type);
    editors.channel = SpinBox("se" + prefix + "Channel", kMidiChannels);
    editors.channel->setSpecialValueText(Text(LangText("nbl_MidiListChannelAll")));
    AddRow(*fields, 1, "l" + prefix + "Channel", "C&hannel:", editors.channel);
    // addRows places the list's own rows from row 2 and returns the next free row: one row for
    // controllers and two for keys, so Action lands in row 3 or row 4.
    int row = addRows(*fields, 2);
    editors.action = Named(new QComboBox, "cb" + prefix + "Action");
    editors.action->addItems(Texts(MidiDialogLogic::ActionNames()));
    editors.action->setMaxVisibleItems(20);
    // The post-increment leaves row on the line used by the check boxes.
    AddRow(*fields, row++, "l" + prefix + "Action", "Ac&tion:", editors.action);
    editors.receive = Named(new QCheckBox("Rec&eive"), "cb" + prefix + "Receive");
    editors.send = Named(new QCheckBox("&Send"), "cb" + prefix + "Send");
    editors.receive->setToolTip("The entry reacts to MIDI input");
    editors.send->setToolTip("The entry sends changes of its parameter out as MIDI");
    fields->addWidget(editors.receive, row, 1);
    fields->addWidget(editors.send, row, 2);

    editors.map = Named(new TfMidiMap, "fMidiMap" + prefix);
    side->addWidget(editors.map);
    auto* buttons = new QHBoxLayout;
    auto* add = Named(new QPushButton("&New"), "b" + prefix + "New");
    auto* remove = Named(new QPushButton("&Delete"), "b" + prefix + "Delete");
    add->setToolTip("Adds an entry with the values shown");
    remove->setToolTip("Removes the selected entry");
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    side->addLayout(buttons);
    side->addStretch(1);

    // Every shared editor reports through edited, which returns at once while loading_ is set.
    QObject::connect(
        editors.type, &QComboBox::currentIndexChanged, this, [edited](int) { edited(); });
    QObject::connect(editors.channel, &QSpinBox::valueChanged, this, [edited](int) { edited(); });
    QObject::connect(
        editors.action, &QComboBox::currentIndexChanged, this, [edited](int) { edited(); });
    for (QCheckBox* box : { editors.receive, editors.send })
        QObject::connect(box, &QCheckBox::toggled, this, [edited](bool) { edited(); });
    editors.map->OnChange = [edited](const TnblMidiMapSet&) { edited(); };
    // The new entry starts from a copy of the selected one, so fields without an editor are
    // carried over, and it becomes the selection.
    QObject::connect(add, &QPushButton::clicked, this, [this, &editors] {
        if (&editors == &controllers_) {
            logic_.Mapping().Controllers.push_back(ControllerFromEditors());
            editors.selected = static_cast<int>(logic_.Mapping().Controllers.size()) - 1;
            ShowControllers();
        } else {
            logic_.Mapping().Keys.push_back(KeyFromEditors(KeyEdit::Other));
            editors.selected = static_cast<int>(logic_.Mapping().Keys.size()) - 1;
            ShowKeys();
        }
    });
    // Delete works on the selected entry only, then refreshes the grid and editors.
    QObject::connect(remove, &QPushButton::clicked, this, [this, &editors] {
        if (&editors == &controllers_) {
            DeleteSelected(logic_.Mapping().Controllers, editors.selected);
            ShowControllers();
        } else {
            DeleteSelected(logic_.Mapping().Keys, editors.selected);
            ShowKeys();
        }
    });
    // FillGrid blocks this signal, so only user changes get here; a row of -1 is clamped to 0 by
    // ShowControllers or ShowKeys when the list is not empty.
    QObject::connect(grid, &QTableWidget::currentCellChanged, this,
        [this, &editors](int currentRow, int, int, int) {
            editors.selected = currentRow;
            if (&editors == &controllers_)
                ShowControllers();
            else
                ShowKeys();
        });
    return page;
}

QWidget* TfMidiDlg::BuildControllerPage()
{
    const auto addRows = [this](QGridLayout& grid, int row) {
        controlNumber_ = SpinBox("seControllerNumber", kMidiDataMax);
        auto* learn = Named(new QPushButton("&Learn"), "bControllerLearn");
        learn->setToolTip("Takes type, channel and number from the last MIDI message received");
        // The label is kept so LoadController can hide it along with the spin box for types that
        // carry no number.
        controlNumberLabel_
            = AddRow(grid, row, "lControllerNumber", "N&umber:", controlNumber_, learn);
        QObject::connect(
            controlNumber_, &QSpinBox::valueChanged, this, [this](int) { ControllerEdited(); });
        // The logic fills the entry from the last event; only on success is it shown and treated
        // as an edit. With nothing selected, only the editors change.
        QObject::connect(learn, &QPushButton::clicked, this, [this] {
            TnblMidiController entry = ControllerFromEditors();
            if (MidiDialogLogic::LearnController(entry, logic_.LastMidiEvent())) {
                LoadController(entry);
                ControllerEdited();
            }
        });
        return row + 1;
    };
    return BuildEntryPage(controllers_, "Controller",
        LanguageTexts({ "nbl_MidiListEnable", "nbl_MidiControllerListName", "nbl_MidiListChannel",
            "nbl_MidiControllerListControlNumber", "nbl_MidiAction", "nbl_MidiMap" }),
        MidiDialogLogic::ControllerTypeNames(), addRows, [this] { ControllerEdited(); });
}

QWidget* TfMidiDlg::BuildKeyPage()
{
    const auto addRows = [this](QGridLayout& grid, int row) {
        keyFrom_ = SpinBox("seKeyFrom", kMidiDataMax);
        keyTo_ = SpinBox("seKeyTo", kMidiDataMax);
        auto* learnFrom = Named(new QPushButton("&Learn"), "bKeyLearnFrom");
        auto* learnTo = Named(new QPushButton("Learn"), "bKeyLearnTo");
        learnFrom->setToolTip("Takes the channel and the key of the last note received");
        learnTo->setToolTip("Takes the key of the last note received");
        AddRow(grid, row, "lKeyFrom", "&From:", keyFrom_, learnFrom);
        AddRow(grid, row + 1, "lKeyTo", "T&o:", keyTo_, learnTo);
        // The From and To editors pass which end changed, so KeyFromEditors applies only that end
        // through SetFrom or SetTo.
        QObject::connect(
            keyFrom_, &QSpinBox::valueChanged, this, [this](int) { KeyEdited(KeyEdit::From); });
        QObject::connect(
            keyTo_, &QSpinBox::valueChanged, this, [this](int) { KeyEdited(KeyEdit::To); });
        // Shared flow for both Learn buttons; take is LearnKeyFrom or LearnKeyTo and reports
        // whether the last event could be used.
        const auto learn = [this](bool (*take)(TnblMidiKey&, TMIDIShortEvent)) {
            TnblMidiKey entry = KeyFromEditors(KeyEdit::Other);
            if (take(entry, logic_.LastMidiEvent())) {
                LoadKey(entry);
                KeyEdited(KeyEdit::Other);
            }
        };
        QObject::connect(learnFrom, &QPushButton::clicked, this,
            [learn] { learn(&MidiDialogLogic::LearnKeyFrom); });
        QObject::connect(
            learnTo, &QPushButton::clicked, this, [learn] { learn(&MidiDialogLogic::LearnKeyTo); });
        return row + 2;
    };
    return BuildEntryPage(keys_, "Key",
        LanguageTexts({ "nbl_MidiListEnable", "nbl_MidiKeyListName", "nbl_MidiListChannel",
            "nbl_MidiKeyListFrom", "nbl_MidiKeyListTo", "nbl_MidiAction", "nbl_MidiMap" }),
        MidiDialogLogic::KeyTypeNames(), addRows, [this] { KeyEdited(KeyEdit::Other); });
}

// Fills the editors both lists share; the callers set loading_ around it.
void TfMidiDlg::LoadCommon(const EntryEditors& editors, const TnblMidiObject& entry)
{
    editors.channel->setValue(entry.Channel);
    editors.action->setCurrentIndex(entry.Action);
    editors.receive->setChecked(entry.Receive);
    editors.send->setChecked(entry.Send);
    editors.map->SetMap(entry.Map);
}

void TfMidiDlg::StoreCommon(const EntryEditors& editors, TnblMidiObject& entry) const
{
    entry.Channel = editors.channel->value();
    // An action combo with no current item (-1) is stored as action 0.
    entry.Action = static_cast<std::uint8_t>(std::max(0, editors.action->currentIndex()));
    entry.Receive = editors.receive->isChecked();
    entry.Send = editors.send->isChecked();
    entry.Map = editors.map->Map();
}

// Starts from a copy of the selected entry so fields without an editor are kept; with nothing
// selected it starts from a default entry.
TnblMidiController TfMidiDlg::ControllerFromEditors() const
{
    const TnblMidiController* selected
        = SelectedEntry(logic_.Mapping().Controllers, controllers_.selected);
    TnblMidiController entry = selected ? *selected : TnblMidiController {};
    StoreCommon(controllers_, entry);
    const auto type
        = static_cast<TnblControllerType>(std::max(0, controllers_.type->currentIndex()));
    MidiDialogLogic::SetType(entry, type);
    // The number editor is read only for the Controller type; other types do not take its value.
    if (type == TnblControllerType::Controller)
        entry.ControlNumber = controlNumber_->value();
    return entry;
}

void TfMidiDlg::LoadController(const TnblMidiController& entry)
{
    // std::exchange saves the earlier flag so a nested load, such as ControllerEdited calling
    // LoadController and then ShowControllers, restores it instead of clearing a flag an outer
    // call still needs.
    const bool wasLoading = std::exchange(loading_, true);
    LoadCommon(controllers_, entry);
    controllers_.type->setCurrentIndex(static_cast<int>(entry.Type));
    controlNumber_->setValue(entry.ControlNumber);
    // A type change reaches ControllerEdited, which reloads the entry, so the visibility of the
    // number row follows the chosen type.
    const bool numbered = entry.Type == TnblControllerType::Controller;
    controlNumber_->setVisible(numbered);
    controlNumberLabel_->setVisible(numbered);
    loading_ = wasLoading;
}

void TfMidiDlg::ControllerEdited()
{
    if (loading_)
        return;
    const TnblMidiController entry = ControllerFromEditors();
    // The edit is written back only when an entry is selected; otherwise it stays in the editors
    // until New.
    if (TnblMidiController* selected
        = SelectedEntry(logic_.Mapping().Controllers, controllers_.selected))
        *selected = entry;
    // Reloading shows the entry as SetType left it and updates the number row's visibility.
    LoadController(entry);
    ShowControllers();
}

void TfMidiDlg::ShowControllers()
{
    std::vector<TnblMidiController>& list = logic_.Mapping().Controllers;
    // Clamped before filling the grid so that the grid and the editors show the same entry.
    controllers_.selected = ValidSelection(list, controllers_.selected);
    FillGrid(*controllers_.grid, logic_.ControllerRows(), controllers_.selected);
    // With an empty list the editors keep their current values.
    if (const TnblMidiController* selected = SelectedEntry(list, controllers_.selected))
        LoadController(*selected);
}

TnblMidiKey TfMidiDlg::KeyFromEditors(KeyEdit edit) const
{
    const TnblMidiKey* selected = SelectedEntry(logic_.Mapping().Keys, keys_.selected);
    TnblMidiKey entry = selected ? *selected : TnblMidiKey {};
    StoreCommon(keys_, entry);
    entry.Type = static_cast<TnblKeyType>(std::max(0, keys_.type->currentIndex()));
    // From and To go through the logic's setters; any other edit copies both spin box values as
    // they are.
    switch (edit) {
    case KeyEdit::From:
        MidiDialogLogic::SetFrom(entry, keyFrom_->value());
        break;
    case KeyEdit::To:
        MidiDialogLogic::SetTo(entry, keyTo_->value());
        break;
    case KeyEdit::Other:
        entry.From = keyFrom_->value();
        entry.To = keyTo_->value();
        break;
    }
    return entry;
}

void TfMidiDlg::LoadKey(const TnblMidiKey& entry)
{
    const bool wasLoading = std::exchange(loading_, true);
    LoadCommon(keys_, entry);
    keys_.type->setCurrentIndex(static_cast<int>(entry.Type));
    keyFrom_->setValue(entry.From);
    keyTo_->setValue(entry.To);
    loading_ = wasLoading;
}

void TfMidiDlg::KeyEdited(KeyEdit edit)
{
    if (loading_)
        return;
    // Same flow as ControllerEdited: build, write back when selected, reload, refresh.
    const TnblMidiKey entry = KeyFromEditors(edit);
    if (TnblMidiKey* selected = SelectedEntry(logic_.Mapping().Keys, keys_.selected))
        *selected = entry;
    LoadKey(entry);
    ShowKeys();
}

void TfMidiDlg::ShowKeys()
{
    std::vector<TnblMidiKey>& list = logic_.Mapping().Keys;
    keys_.selected = ValidSelection(list, keys_.selected);
    FillGrid(*keys_.grid, logic_.KeyRows(), keys_.selected);
    if (const TnblMidiKey* selected = SelectedEntry(list, keys_.selected))
        LoadKey(*selected);
}

void TfMidiDlg::ShowLastInput()
{
    // Nothing received yet reads as nothing rather than as an unknown message.
    const TMIDIShortEvent last = logic_.LastMidiEvent();
    // Any other event is formatted by TzmDXMidiIn::FormatShortEvent.
    lastInput_->setText(last == 0 ? QString() : Text(TzmDXMidiIn::FormatShortEvent(last)));
}

void TfMidiDlg::LoadOptions()
{
    // Each port list is filled before its index is set, so the stored index can select an item.
    inputPort_->addItems(Texts(logic_.InputPorts()));
    inputPort_->setCurrentIndex(logic_.inputIndex);
    outputPort_->addItems(Texts(logic_.OutputPorts()));
    outputPort_->setCurrentIndex(logic_.outputIndex);
    thru_->setChecked(logic_.thru);
    incDec_->setChecked(logic_.incDec);
    pages_->setCurrentIndex(static_cast<int>(logic_.page));
}

void TfMidiDlg::StoreOptions()
{
    // An empty port list (index -1) is stored as 0.
    logic_.inputIndex = std::max(0, inputPort_->currentIndex());
    logic_.outputIndex = std::max(0, outputPort_->currentIndex());
    logic_.thru = thru_->isChecked();
    logic_.incDec = incDec_->isChecked();
    logic_.page = static_cast<MidiDialogLogic::Page>(pages_->currentIndex());
}

void TfMidiDlg::ApplyChanges()
{
    // The options go into the logic first, so Apply sees them along with the mapping edits already
    // written into it.
    StoreOptions();
    logic_.Apply();
}

void RunMidiDialogWindow(MidiDialogLogic& logic, QWidget* parent)
{
    // Built on the stack and run modally, so the call returns only after the dialog closes; the
    // result of exec is not used.
    TfMidiDlg dialog(logic, parent);
    dialog.exec();
}

} // namespace nd
