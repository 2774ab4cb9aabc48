// TfMidiMap: the curve editor of a MIDI mapping entry, a frame the MIDI dialog embeds once per
// list. Its field shows the curve's knobs joined by lines over a cross and a frame, one pixel per
// curve unit; a click between knobs inserts one, a drag moves one, a right click or a drag out
// of the field takes one away while more than two remain; "&Reset" and "&Invert" reshape the
// whole curve; two labels follow the pointer with its X and its percentage. The knob arithmetic
// is app/MidiMapKnobs.h.
// Thread: GUI.
#pragma once

#include "app/TnblMidiObjects.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace nd {

class TfMidiMap : public QWidget {
public:
    explicit TfMidiMap(QWidget* parent = nullptr);

    const TnblMidiMapSet& Map() const { return map_; }
    // Shows another curve (a drag in progress ends); the same curve changes nothing. Reports
    // nothing.
    void SetMap(const TnblMidiMapSet& map);

    // Every change the user makes, with the new curve.
    std::function<void(const TnblMidiMapSet&)> OnChange;

    // Where the curve point (x, y) lies on the field widget ("pbMap").
    static QPoint FieldPixel(int x, int y);

private:
    class Field;
    void Changed();
    void ShowPointer(bool inside, int x, int y);

    TnblMidiMapSet map_ = DefaultMidiMap();
    Field* field_ = nullptr;
    QLabel* pointerX_ = nullptr;
    QLabel* pointerY_ = nullptr;
};

} // namespace nd
