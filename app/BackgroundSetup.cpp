/*
 * Turns the background options into a BackgroundSetup and works out where copies of the picture go
 * on the window. DecideBackground reads the style, colour, file and show flag. When the file is
 * empty or fails the given check, it falls back to the built-in picture and clears the file
 * option. PlacePicture then gives the rectangles to draw for a picture size and a window size.
 */
#include "app/BackgroundSetup.h"

#include "app/TzmNimbuloProps.h"

#include <filesystem>

namespace nd {

BackgroundPlacement BackgroundPlacementFor(int style)
{
    // Any style below TopLeft (0) or above Tiled (3), for example -1 or 7, falls back to Tiled.
    if (style < static_cast<int>(BackgroundPlacement::TopLeft)
        || style > static_cast<int>(BackgroundPlacement::Tiled))
        return BackgroundPlacement::Tiled;
    return static_cast<BackgroundPlacement>(style);
}

std::vector<PictureRect> PlacePicture(
    BackgroundPlacement placement, int pictureWidth, int pictureHeight, int width, int height)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || width <= 0 || height <= 0)
        return {};
    switch (placement) {
    case BackgroundPlacement::TopLeft:
        return { { 0, 0, pictureWidth, pictureHeight } };
    case BackgroundPlacement::Centred:
        // A picture larger than the window gets a negative offset, so it is cropped evenly on both
        // sides: a 300-wide picture on a 200-wide window gives left -50.
        return { { (width - pictureWidth) / 2, (height - pictureHeight) / 2, pictureWidth,
            pictureHeight } };
    case BackgroundPlacement::Stretched:
        return { { 0, 0, width, height } };
    case BackgroundPlacement::Tiled:
        break;
    }
    std::vector<PictureRect> tiles;
    // Rows and columns start at 0 and step by the picture size while the start is still inside the
    // window, so the last tiles may overhang. A 100-wide picture on a 250-wide window gives lefts
    // 0, 100 and 200. The size check above keeps the steps positive, so the loops end.
    for (int top = 0; top < height; top += pictureHeight)
        for (int left = 0; left < width; left += pictureWidth)
            tiles.push_back({ left, top, pictureWidth, pictureHeight });
    return tiles;
}

BackgroundSetup DecideBackground(
    TzmNimbuloProps& options, const std::function<bool(const std::string&)>& fileExists)
{
    BackgroundSetup setup;
    setup.placement = BackgroundPlacementFor(options.zmBackgroundStyle());
    setup.colour = options.zmBackgroundColor();
    const std::string& file = options.zmBackgroundFilename();
    if (!file.empty() && fileExists(file))
        setup.pictureFile = file;
    else
        options.SetzmBackgroundFilename({});
    setup.show = options.zmBackgroundShow();
    return setup;
}

bool PictureFileExists(const std::string& path)
{
    std::error_code ec;
    // The error_code overload keeps is_regular_file from throwing, and any error reads as false.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

} // namespace nd
