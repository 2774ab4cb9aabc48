// MainStatusBar: the main window's status bar ("StatusBar"): five panels side by side, the first
// four with centred text (engine, modified, undo level, auto save), the fifth empty.
// Thread: GUI.
#pragma once

#include "app/MainStatusTexts.h"

#include <QWidget>

#include <array>

class QLabel;

namespace nd {

class MainStatusBar : public QWidget {
public:
    explicit MainStatusBar(QWidget* parent = nullptr);

    void SetTexts(const std::array<std::string, kStatusTextPanels>& texts);
    QString Text(int panel) const;

private:
    std::array<QLabel*, kStatusPanelWidths.size()> panels_ {};
};

} // namespace nd
