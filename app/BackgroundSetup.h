// What the background window shows, decided from the options: placement, colour around the
// picture, the picture file (none: the built-in picture) and whether it shows. A picture file
// that no longer exists empties its option without a message.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TColor.h"

#include <functional>
#include <string>
#include <vector>

namespace nd {

class TzmNimbuloProps;

// How the picture is placed on the background window (zmBackgroundStyle).
enum class BackgroundPlacement : int { TopLeft = 0, Centred = 1, Stretched = 2, Tiled = 3 };

struct BackgroundSetup {
    BackgroundPlacement placement = BackgroundPlacement::Tiled;
    TColor colour = clBlack;
    std::string pictureFile; // empty: the built-in picture
    bool show = true;
    bool operator==(const BackgroundSetup&) const = default;
};

// A style outside 0 .. 3 is tiled, as the window starts.
BackgroundPlacement BackgroundPlacementFor(int style);

struct PictureRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureRect&) const = default;
};

// Where copies of a picture of that size go on a window of that size (several when tiled; none
// for an empty picture or window). The window's colour shows around them.
std::vector<PictureRect> PlacePicture(
    BackgroundPlacement placement, int pictureWidth, int pictureHeight, int width, int height);

// fileExists answers whether a picture file is there to load.
BackgroundSetup DecideBackground(
    TzmNimbuloProps& options, const std::function<bool(const std::string&)>& fileExists);

// A regular file (or a link to one) at that path; false for folders and for empty paths.
bool PictureFileExists(const std::string& path);

} // namespace nd
