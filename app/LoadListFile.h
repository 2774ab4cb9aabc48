// The load list file (".nbl"): a banner, the index of the entry selected when it was written and
// the full path of every sheet, each as a 32-bit little-endian length and that many bytes.
// Thread: GUI; file I/O, may allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nd {

inline constexpr std::string_view kLoadListBanner = "Nimbulo-Dovo 1.22 LIST FILE";
// A list of thousands of sheets is a few hundred kilobytes; anything larger is no list.
inline constexpr std::size_t kMaxLoadListBytes = 16 * 1024 * 1024;

// One entry: the sheet's path (UTF-8), and the bytes the list file held for it, so that a list
// read and written again keeps every byte. A changed path drops the bytes.
struct TLoadListItem {
    std::string path;
    std::string fileBytes; // empty: write the path in the file's encoding

    bool operator==(const TLoadListItem&) const = default;
};

struct LoadListContents {
    std::int32_t selected = 0; // as stored: may lie outside the list
    std::vector<TLoadListItem> items;
};

// A list file that is damaged or no list at all; the message says what is wrong and where.
class LoadListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws LoadListError for a foreign banner, a length that does not fit the data, an empty
// entry, an entry holding a zero byte, or bytes left over after the last entry.
LoadListContents ParseLoadList(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> LoadListBytes(const LoadListContents& contents);

// The file read and parsed; throws LoadListError naming the file (a pipe, a folder or a file
// too large is refused before anything is read from it).
LoadListContents ReadLoadListFile(const std::string& path);
// Written through a temporary and a rename: a failure keeps the previous file. Throws
// LoadListError naming the file.
void WriteLoadListFile(const std::string& path, const LoadListContents& contents);

} // namespace nd
