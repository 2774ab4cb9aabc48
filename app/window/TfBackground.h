// TfBackground: the borderless window that fills the screen behind the main window with a
// picture (the built-in one or the user's), placed top left, centred, stretched or tiled on a
// colour, and the program's title; it never takes the focus. ApplyBackground sets it up from the
// options. BuiltinBackgroundPicture draws the program's own picture.
// Thread: GUI; may allocate.
#pragma once

#include "app/BackgroundSetup.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

namespace nd {

class TzmNimbuloProps;

// The program's own picture: a tile of grains in the program's colours on black.
QImage BuiltinBackgroundPicture();

class TfBackground : public QWidget {
public:
    explicit TfBackground(QWidget* parent = nullptr);

    void SetPlacement(BackgroundPlacement placement);
    BackgroundPlacement Placement() const { return placement_; }
    void SetColour(TColor colour);
    TColor Colour() const { return colour_; }
    // Loads the picture file; false (and the picture unchanged) when it cannot be read.
    bool LoadPicture(const std::string& file);
    void UseBuiltinPicture();
    bool ShowsBuiltinPicture() const { return builtin_; }
    const QImage& Picture() const { return picture_; }
    // The lines drawn in the lower right corner (title, version); none when empty.
    void SetTitle(const std::string& title, const std::string& version);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BackgroundPlacement placement_ = BackgroundPlacement::Tiled;
    TColor colour_ = clBlack;
    QImage picture_;
    bool builtin_ = true;
    QString title_;
    QString version_;
};

// Sets the background window up from the options (the missing picture's option emptied), shows
// or hides it as they say and brings mainWindow (may be null) to the front after showing it.
// applyFieldPicture: the main window's X/Y field picture; may be null.
void ApplyBackground(TzmNimbuloProps& options, TfBackground& background, QWidget* mainWindow,
    const std::function<void()>& applyFieldPicture);

} // namespace nd
