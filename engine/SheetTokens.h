// The fixed tokens that frame a sheet: banner, identification tag, block openers and the end.
// They are written raw (no length, no code-page conversion).
// Thread: any; constants only.
#pragma once

#include <cstddef>
#include <string_view>

namespace nd {

// 46 bytes; the accent in "don't" is the Windows-1252 byte 0xB4.
inline constexpr std::string_view kSheetBanner = "kolu </tarvinex> zm-File, please don\xB4"
                                                 "t edit !\r";
inline constexpr std::string_view kSheetIdentifyTag = "zmIDENTIFY\r";
inline constexpr std::string_view kSheetEventBeforeToken = "\rzmEVENT Bevore\r";
inline constexpr std::string_view kSheetEventAfterToken = "\rzmEVENT\r";
// Format 2 carries a version field after the size; format 1 (older sheets) does not.
inline constexpr std::string_view kSheetComponent2Token = "\rzmCOMPONENT2\r";
inline constexpr std::string_view kSheetComponent1Token = "\rzmCOMPONENT\r";
inline constexpr std::string_view kSheetEndToken = "\rzmEND";

static_assert(kSheetBanner.size() == 46);

// No token is longer than the banner: bytes collected beyond it can never match again.
inline constexpr std::size_t kSheetLongestToken = kSheetBanner.size();

} // namespace nd
