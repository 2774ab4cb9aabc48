// TfMidiDlg: the MIDI setup dialog ("fMidiDlg"). The general page picks the input and output
// ports, thru and the encoder increments; the key-group and controller pages show their list as a
// grid with the editors of the selected entry (type, channel, numbers or keys, action, receive,
// send, Learn, the curve editor TfMidiMap), "&New" and "&Delete". "Last MIDI Input:" shows the
// last message the program handled, twice a second. What it edits and what "OK" and "&Apply" put
// in force is MidiDialogLogic; "Cancel" leaves everything as it was.
// Thread: GUI.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace nd {

class MidiDialogLogic;
class TfMidiMap;
struct TnblMidiController;
struct TnblMidiKey;
struct TnblMidiObject;

class TfMidiDlg : public QDialog {
public:
    explicit TfMidiDlg(MidiDialogLogic& logic, QWidget* parent = nullptr);
    ~TfMidiDlg() override;

    // Re-reads the last message the program handled into "Last MIDI Input:" (the timer's tick).
    void ShowLastInput();

private:
    // The editors both lists share.
    struct EntryEditors {
        QTableWidget* grid = nullptr;
        QComboBox* type = nullptr;
        QSpinBox* channel = nullptr;
        QComboBox* action = nullptr;
        QCheckBox* receive = nullptr;
        QCheckBox* send = nullptr;
        TfMidiMap* map = nullptr;
        int selected = -1; // the entry the editors show; -1 none
    };
    enum class KeyEdit { Other, From, To };

    QWidget* BuildGeneralPage();
    QWidget* BuildControllerPage();
    QWidget* BuildKeyPage();
    // The grid, the common editors, "&New" and "&Delete" of a page, their names made with prefix
    // ("Controller", "Key"). addRows puts the list's own editors into the editor grid from the
    // row it is given (below type and channel) and returns the next free row. Every change of a
    // common editor calls edited.
    using AddRows = std::function<int(QGridLayout& grid, int row)>;
    QWidget* BuildEntryPage(EntryEditors& editors, const QString& prefix, const QStringList& titles,
        const std::vector<std::string>& types, const AddRows& addRows,
        const std::function<void()>& edited);

    void LoadCommon(const EntryEditors& editors, const TnblMidiObject& entry);
    void StoreCommon(const EntryEditors& editors, TnblMidiObject& entry) const;

    TnblMidiController ControllerFromEditors() const;
    void LoadController(const TnblMidiController& entry);
    void ControllerEdited();
    void ShowControllers();

    TnblMidiKey KeyFromEditors(KeyEdit edit) const;
    void LoadKey(const TnblMidiKey& entry);
    void KeyEdited(KeyEdit edit);
    void ShowKeys();

    void LoadOptions();
    void StoreOptions();
    void ApplyChanges();

    MidiDialogLogic& logic_;
    bool loading_ = false; // editors are being filled: their changes are not edits
    QTabWidget* pages_ = nullptr;
    QComboBox* inputPort_ = nullptr;
    QComboBox* outputPort_ = nullptr;
    QCheckBox* thru_ = nullptr;
    QCheckBox* incDec_ = nullptr;
    QLabel* lastInput_ = nullptr;
    QTimer* lastInputTimer_ = nullptr;
    EntryEditors controllers_;
    QSpinBox* controlNumber_ = nullptr;
    QLabel* controlNumberLabel_ = nullptr;
    EntryEditors keys_;
    QSpinBox* keyFrom_ = nullptr;
    QSpinBox* keyTo_ = nullptr;
};

// Shows the dialog modally over parent; "OK" and "&Apply" call logic's Apply. The main window's
// RunMidiDialog calls it.
void RunMidiDialogWindow(MidiDialogLogic& logic, QWidget* parent);

} // namespace nd
