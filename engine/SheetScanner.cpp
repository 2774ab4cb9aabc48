/*
 * Turns a sheet's bytes into tokens and block headers. SheetScanner::Next collects bytes one at a
 * time and asks Match whether they equal a token allowed in the current phase. The header readers
 * check each block's declared size against the bytes left, and the Check functions later confirm
 * that the block's reader stopped exactly at its end. Every error names the block and a byte
 * offset.
 */
#include "engine/SheetScanner.h"

#include "engine/SheetTokens.h"
#include "engine/StreamPrimitives.h"
#include "support/PrintableText.h"

#include <algorithm>

namespace nd {
namespace {

    // Compares the whole collection with the phase's tokens first, then the end token, so End
    // counts in every phase. The matched flag tells a real token apart from Stray, which is only
    // the fallback value.
    SheetToken Match(std::string_view collected, SheetPhase phase, bool& matched)
    {
        matched = true;
        switch (phase) {
        case SheetPhase::BeforeBanner:
            if (collected == kSheetBanner)
                return SheetToken::Banner;
            break;
        case SheetPhase::BeforeIdentify:
            if (collected == kSheetIdentifyTag)
                return SheetToken::Identify;
            break;
        case SheetPhase::Accepted:
            if (collected == kSheetEventAfterToken)
                return SheetToken::EventAfter;
            if (collected == kSheetEventBeforeToken)
                return SheetToken::EventBefore;
            if (collected == kSheetComponent1Token)
                return SheetToken::Component1;
            if (collected == kSheetComponent2Token)
                return SheetToken::Component2;
            break;
        }
        if (collected == kSheetEndToken)
            return SheetToken::End;
        matched = false;
        return SheetToken::Stray;
    }

    // For example, a size of 500 read at byte 120 with 300 bytes left gives "size 500 at byte 120
    // does not fit the 300 bytes left".
    std::string SizeProblem(std::int32_t size, std::int64_t sizeAt, const Stream& s)
    {
        return "size " + std::to_string(size) + " at byte " + std::to_string(sizeAt)
            + " does not fit the " + std::to_string(s.Remaining()) + " bytes left";
    }

} // namespace

SheetToken SheetScanner::Next(SheetPhase phase)
{
    // The scanner stays stopped so that StrayAt keeps pointing at the start of the unmatched
    // bytes.
    if (stray_)
        return SheetToken::Stray;
    for (;;) {
        // Records where a candidate token begins, so StrayAt reports the first unmatched byte, not
        // the last one read.
        if (collected_.empty())
            collectedAt_ = s_.Position();
        char byte;
        // Running out of data mid-collection is reported as DataEnd, not Stray.
        if (s_.Read(&byte, 1) != 1)
            return SheetToken::DataEnd;
        collected_.push_back(byte);
        bool matched;
        const SheetToken token = Match(collected_, phase, matched);
        if (matched) {
            collected_.clear();
            return token;
        }
        // Tokens are only ever compared whole, so longer collected bytes never match again.
        if (collected_.size() >= kSheetLongestToken) {
            stray_ = true;
            return SheetToken::Stray;
        }
    }
}

std::string SheetComponentHeader::Describe() const
{
    return PrintableText(name) + " (" + PrintableText(className) + ")";
}

std::string NotASheetReason(Stream& s)
{
    // Enough to show the start of a text's first line.
    constexpr std::size_t kShownChars = 40;
    // Examines the data from byte 0 whatever the caller's position, and leaves s after the sampled
    // bytes.
    s.Seek(0);
    // At most the first 256 bytes are examined; a shorter file gives a shorter sample.
    std::string start(std::min<std::int64_t>(s.Remaining(), 256), '\0');
    start.resize(s.Read(start.data(), start.size()));
    if (start.empty())
        return "Not a sheet: the file is empty";
    // Bytes from 0x20 up count as text (except DEL, and including those of 0x80 and above), as do
    // tab, LF and CR. Any other control byte, such as NUL, marks the data as binary.
    const bool isText = std::all_of(start.begin(), start.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 ? byte != 0x7F : c == '\t' || c == '\n' || c == '\r';
    });
    if (!isText)
        return "Not a sheet: the banner is missing";
    // The line ends at the first CR or LF; if there is none, npos makes it the whole sample.
    std::string line = start.substr(0, start.find_first_of("\r\n"));
    const bool cut = line.size() > kShownChars;
    if (cut) {
        line.resize(kShownChars);
        // Never end inside a UTF-8 sequence.
        while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
            line.pop_back();
        // After trailing continuation bytes are dropped, a remaining lead byte (0xC0 or higher)
        // would start a cut sequence, so it is dropped too.
        if (!line.empty() && static_cast<unsigned char>(line.back()) >= 0xC0)
            line.pop_back();
    }
    return "Not a sheet: it starts with text \"" + PrintableText(line) + (cut ? "...\"" : "\"");
}

int CountBlockTokens(std::string_view bytes)
{
    int count = 0;
    // No token's text contains another's, so each opener is counted once. Matches of the same
    // token do not overlap.
    for (std::string_view token : { kSheetComponent2Token, kSheetComponent1Token,
             kSheetEventBeforeToken, kSheetEventAfterToken })
        for (auto at = bytes.find(token); at != std::string_view::npos;
             at = bytes.find(token, at + token.size()))
            ++count;
    return count;
}

SheetComponentHeader ReadComponentHeader(Stream& s, int format)
{
    SheetComponentHeader h;
    std::int64_t sizeAt = 0;
    // The name uses the header's starting position, so a StreamError raised inside reports where
    // the header begins.
    ReadBlockNamed("component block at byte " + std::to_string(s.Position()), [&] {
        h.className = ReadString(s);
        h.name = ReadString(s);
        sizeAt = s.Position();
        h.size = ReadInt(s);
        // A format 1 header ends after the size, and version keeps its default of 1.
        if (format >= 2)
            h.version = ReadInt(s);
    });
    // Compared with the bytes left after the header, so a size that passes keeps start through
    // End() inside the stream.
    if (h.size < 0 || h.size > s.Remaining())
        throw SheetError(std::string(kClassSizeNotCorrect) + " (" + h.Describe() + ": "
            + SizeProblem(h.size, sizeAt, s) + ")");
    h.start = s.Position();
    return h;
}

SheetEventHeader ReadEventHeader(Stream& s)
{
    SheetEventHeader h;
    std::int64_t sizeAt = 0;
    ReadBlockNamed("application block at byte " + std::to_string(s.Position()), [&] {
        h.identify = ReadString(s);
        sizeAt = s.Position();
        h.size = ReadInt(s);
    });
    if (h.size < 0 || h.size > s.Remaining())
        throw SheetError(std::string(kEventSizeNotCorrect) + " (" + PrintableText(h.identify) + ": "
            + SizeProblem(h.size, sizeAt, s) + ")");
    h.start = s.Position();
    return h;
}

void CheckComponentConsumed(const Stream& s, const SheetComponentHeader& header)
{
    // Both a short read and an overrun fail. For example, start 200, size 40 and position 236
    // report "36 bytes read, the block holds 40".
    if (s.Position() != header.End())
        throw SheetError(std::string(kClassSizeNotCorrect) + " (" + header.Describe() + ": "
            + std::to_string(s.Position() - header.start) + " bytes read, the block holds "
            + std::to_string(header.size) + ")");
}

void CheckEventConsumed(const Stream& s, const SheetEventHeader& header)
{
    if (s.Position() != header.End())
        throw SheetError(std::string(kEventSizeNotCorrect) + " (" + PrintableText(header.identify)
            + ": " + std::to_string(s.Position() - header.start) + " bytes read, the block holds "
            + std::to_string(header.size) + ")");
}

} // namespace nd
