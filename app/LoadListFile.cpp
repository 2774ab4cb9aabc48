/*
 * Reads and writes the load list as bytes. ParseLoadList checks the length-prefixed banner, then
 * reads a 32-bit selected index and length-prefixed entries up to the end of the data.
 * LoadListBytes writes the same layout back. Each parsed entry keeps its stored bytes beside the
 * decoded path, so writing an unchanged list reproduces them. ReadLoadListFile and
 * WriteLoadListFile wrap these around the stream helpers and turn stream failures into
 * LoadListError.
 */
#include "app/LoadListFile.h"

#include "engine/Stream.h"
#include "support/Cp1252.h"
#include "support/PrintableText.h"

#include <algorithm>
#include <cstring>

namespace nd {
namespace LoadListFile {

    constexpr std::size_t kLengthBytes = 4;

    // Assembles the four bytes from at as a little-endian value, and the caller must already have
    // checked that at + 4 fits. Bytes 05 00 00 00 give 5, and FF FF FF FF give -1.
    std::int32_t IntAt(std::span<const std::uint8_t> bytes, std::size_t at)
    {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < kLengthBytes; ++k)
            v |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
        return static_cast<std::int32_t>(v);
    }

    // The inverse of IntAt, lowest byte first, so -1 becomes FF FF FF FF.
    void PutInt(std::vector<std::uint8_t>& out, std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        for (std::size_t k = 0; k < kLengthBytes; ++k)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }

    void PutText(std::vector<std::uint8_t>& out, std::string_view text)
    {
        PutInt(out, static_cast<std::int32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }

    // What a foreign file starts with, for the message that refuses it.
    std::string Opening(std::span<const std::uint8_t> bytes)
    {
        // At most sixteen bytes, fewer for a shorter file, made printable before they go into the
        // message.
        const std::size_t n = std::min<std::size_t>(bytes.size(), 16);
        return PrintableText(std::string(reinterpret_cast<const char*>(bytes.data()), n));
    }

} // namespace LoadListFile

LoadListContents ParseLoadList(std::span<const std::uint8_t> bytes)
{
    using namespace LoadListFile;
    const std::size_t bannerEnd = kLengthBytes + kLoadListBanner.size();
    // The banner must match both as stored length and as bytes. The size check comes first so that
    // neither IntAt nor memcmp reads past the end.
    if (bytes.size() < bannerEnd || IntAt(bytes, 0) != static_cast<int>(kLoadListBanner.size())
        || std::memcmp(bytes.data() + kLengthBytes, kLoadListBanner.data(), kLoadListBanner.size())
            != 0)
        throw LoadListError("Not a load list: it does not begin with \""
            + std::string(kLoadListBanner) + "\" but with \"" + Opening(bytes) + "\"");
    if (bytes.size() < bannerEnd + kLengthBytes)
        throw LoadListError("Damaged load list: it ends before the selected entry");
    LoadListContents contents;
    contents.selected = IntAt(bytes, bannerEnd);
    std::size_t at = bannerEnd + kLengthBytes;
    while (at < bytes.size()) {
        const std::string entry = "entry " + std::to_string(contents.items.size() + 1)
            + " (at byte " + std::to_string(at) + ")";
        const std::size_t remaining = bytes.size() - at;
        if (remaining < kLengthBytes)
            throw LoadListError("Damaged load list: " + std::to_string(remaining)
                + " stray bytes where " + entry + " would begin");
        const std::int32_t length = IntAt(bytes, at);
        at += kLengthBytes;
        // Comparing against the bytes left, instead of adding length to at, keeps the test from
        // overflowing. A negative length, such as one read from FF FF FF FF, is refused too.
        if (length < 0 || static_cast<std::size_t>(length) > bytes.size() - at)
            throw LoadListError("Damaged load list: " + entry + " claims " + std::to_string(length)
                + " bytes and " + std::to_string(bytes.size() - at) + " remain");
        // Refusing empty entries keeps every parsed fileBytes non-empty. LoadListBytes relies on
        // that to write the stored bytes rather than re-encoding the path.
        if (length == 0)
            throw LoadListError("Damaged load list: " + entry + " is empty");
        std::string stored(
            reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::size_t>(length));
        if (stored.find('\0') != std::string::npos)
            throw LoadListError("Damaged load list: " + entry + " holds a zero byte");
        at += static_cast<std::size_t>(length);
        // A braced list evaluates its elements in order, so the path is decoded before stored is
        // moved into fileBytes.
        contents.items.push_back({ DecodeFileText(stored), std::move(stored) });
    }
    return contents;
}

std::vector<std::uint8_t> LoadListBytes(const LoadListContents& contents)
{
    using namespace LoadListFile;
    std::vector<std::uint8_t> out;
    PutText(out, kLoadListBanner);
    PutInt(out, contents.selected);
    for (const TLoadListItem& item : contents.items)
        PutText(out, item.fileBytes.empty() ? EncodeFileText(item.path) : item.fileBytes);
    return out;
}

LoadListContents ReadLoadListFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path, kMaxLoadListBytes);
    } catch (const StreamError& e) {
        // A StreamError from reading becomes a LoadListError with the same message; the path is
        // added only to parse errors below.
        throw LoadListError(e.what());
    }
    try {
        return ParseLoadList(bytes);
    } catch (const LoadListError& e) {
        throw LoadListError(path + ": " + e.what());
    }
}

void WriteLoadListFile(const std::string& path, const LoadListContents& contents)
{
    try {
        WriteFileAtomically(path, LoadListBytes(contents));
    } catch (const StreamError& e) {
        throw LoadListError(e.what());
    }
}

} // namespace nd
