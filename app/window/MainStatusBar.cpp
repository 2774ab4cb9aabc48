/*
 * Builds a row of sunken labels, each placed right after the one before with its width from
 * kStatusPanelWidths, and keeps them in panels_ by position. SetTexts fills only the first
 * kStatusTextPanels labels, and Text reads any one back.
 */
#include "app/window/MainStatusBar.h"

#include <QLabel>

namespace nd {

MainStatusBar::MainStatusBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    int x = 0;
    // x adds up the widths, so panel i starts at the sum of the widths of the panels before it.
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(i < kStatusTextPanels ? Qt::AlignCenter : Qt::AlignLeft);
        label->setGeometry(x, 1, kStatusPanelWidths[i], 18);
        x += kStatusPanelWidths[i];
        panels_[i] = label;
    }
}

void MainStatusBar::SetTexts(const std::array<std::string, kStatusTextPanels>& texts)
{
    for (int i = 0; i < kStatusTextPanels; ++i)
        panels_[static_cast<std::size_t>(i)]->setText(
            QString::fromStdString(texts[static_cast<std::size_t>(i)]));
}

QString MainStatusBar::Text(int panel) const
{
    // at() throws std::out_of_range for a panel number outside the array.
    return panels_.at(static_cast<std::size_t>(panel))->text();
}

} // namespace nd
