// TzmDXVisual: the base of the painted views: colours, a border, a font, and redraws paced by the
// GUI tick "M_Timer1". A message named zmDXMessageRefresh (from any thread) marks a redraw
// pending; the next tick redraws. Redraws only ask Qt to paint; the painting itself happens in
// paintEvent from the view's state.
// Thread: GUI. MessageReceive may run on another thread for the refresh message only (the flag
// is atomic); "M_Timer1" arrives on the GUI thread.
#pragma once

#include "engine/TColor.h"
#include "visual/TzmDXGraphicControl.h"

#include <QFont>
#include <QString>

#include <atomic>
#include <string>

class QPainter;

namespace nd {

// The font size the views' labels are designed for.
inline constexpr double kVisualFontPointSize = 5.0;
inline constexpr const char* kTimerTickMessage = "M_Timer1";

class TzmDXVisual : public TzmDXGraphicControl {
public:
    explicit TzmDXVisual(Component* owner = nullptr, QWidget* parent = nullptr);

    TColor zmDXBackGroundColor() const { return backGroundColor_; }
    void SetzmDXBackGroundColor(TColor color);
    std::int32_t zmDXBoarder() const { return border_; }
    // Negative widths become 0; a change calls BorderChanged and repaints.
    void SetzmDXBoarder(std::int32_t width);
    std::string zmDXMessageRefresh() const { return messageRefresh_.Str(); }
    void SetzmDXMessageRefresh(const std::string& name) { messageRefresh_ = ShortString(name); }
    TColor zmDXColor1() const { return color1_; }
    void SetzmDXColor1(TColor color);
    TColor zmDXColor2() const { return color2_; }
    void SetzmDXColor2(TColor color);
    TColor zmDXColor1Back() const { return color1Back_; }
    void SetzmDXColor1Back(TColor color);
    TColor zmDXColor2Back() const { return color2Back_; }
    void SetzmDXColor2Back(TColor color);
    const std::string& zmDXText1() const { return text1_; }
    void SetzmDXText1(const std::string& text) { text1_ = text; }
    const std::string& zmDXText2() const { return text2_; }
    void SetzmDXText2(const std::string& text) { text2_ = text; }
    virtual QFont zmDXFont() const { return font_; }
    virtual void SetzmDXFont(const QFont& font);

    // Inherited first. "M_Timer1": a pending redraw is done, then TimerStep when UpdateAllowed.
    // zmDXMessageRefresh: a redraw becomes pending.
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    // Redraws now unless loading or off screen; the pending mark is cleared either way.
    void RefreshView();
    bool RefreshPending() const { return refreshPending_.load(std::memory_order_acquire); }

    // One GUI tick's work. Here: nothing.
    virtual void TimerStep() { }
    // Whether the tick does TimerStep. Here: always.
    virtual bool UpdateAllowed() const { return true; }
    // Called after the border width changed. Here: nothing.
    virtual void BorderChanged() { }
    // Draws the view anew. Here: nothing (the background is painted by paintEvent).
    virtual void Redraw() { }

    // Writes text at (x, y) (its top left), or centred on (x, y), without filling behind it.
    static void DrawLabel(QPainter& painter, int x, bool centred, const QString& text, int y);
    // Shows text alone, centred on a cleared inner area, until the view next redraws its content.
    void ShowMessageText(const std::string& text);
    const std::string& MessageText() const { return messageText_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The inner area (inside the border), in widget coordinates.
    QRect InnerRect() const;
    // Draws the message text, when one is shown, onto the inner area the painter covers.
    void PaintMessageText(QPainter& painter, const QRect& inner) const;
    void ClearMessageText() { messageText_.clear(); }

private:
    void StoreColor(TColor& field, TColor color);

    TColor backGroundColor_ = clBlack;
    std::int32_t border_ = 2;
    TDXMsgString messageRefresh_ = "M_Refresh";
    TColor color1_ = clAqua;
    TColor color2_ = clRed;
    TColor color1Back_ = clTeal;
    TColor color2Back_ = clMaroon;
    std::string text1_;
    std::string text2_;
    QFont font_;
    std::string messageText_;
    std::atomic<bool> refreshPending_ { false };
};

} // namespace nd
