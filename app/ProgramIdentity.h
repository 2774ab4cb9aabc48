// Who the program says it is: the title, version and subtitle the splash, the about box and the
// window show, and the web page where its users meet.
// Thread: any.
#pragma once

#include <string_view>

namespace nd {

inline constexpr std::string_view kProgramTitle = "Nimbulo-Dovo!";
inline constexpr std::string_view kProgramVersion = "3.21d";
inline constexpr std::string_view kProgramSubtitle = "multichannel real-time vapor synthesizer";
// The "Meet other Users" page.
inline constexpr std::string_view kUsersPageAddress = "https://nimbulo-dovo.example.org/users/";

} // namespace nd
