// The main window's layouts as compiled into the program (expert "MAINFORM", beginner
// "NBMAINFORM", type "POS"), and applying one to a Qt window.
// Thread: GUI.
#pragma once

#include "app/EmbeddedFile.h"
#include "support/TzmWPoser.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

class QWidget;

namespace nd {

inline constexpr std::string_view kLayoutResourceType = "POS";
inline constexpr std::string_view kExpertLayout = "MAINFORM";
inline constexpr std::string_view kBeginnerLayout = "NBMAINFORM";

// Every compiled-in layout (defined by the source the build generates).
std::span<const EmbeddedFile> EmbeddedWindowLayouts();

// The text of the compiled-in layout of that name (without regard to case); nothing when none.
std::optional<std::string> LayoutText(std::string_view name);

// The program's resources of type "POS" for a poser.
TzmWPoser::ResourceReader ProgramLayoutResources();

// Reads poser's layout and applies it to window with its scroll bars hidden meanwhile; the
// number of properties set.
int ApplyWindowLayout(QWidget& window, const TzmWPoser& poser);

} // namespace nd
