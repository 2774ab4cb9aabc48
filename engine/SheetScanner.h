// The sheet reader's token scanner and block headers, shared by the loader and the dump: bytes
// are collected one by one until they equal a token that counts at that point of the sheet.
// Thread: GUI; may allocate.
#pragma once

#include "engine/SheetError.h"
#include "engine/Stream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nd {

// Which tokens count: before the banner only the banner, then only the identification tag, and
// after an accepted identification the block tokens. The end token counts everywhere.
enum class SheetPhase { BeforeBanner, BeforeIdentify, Accepted };

enum class SheetToken {
    Banner,
    Identify,
    EventBefore,
    EventAfter,
    Component1,
    Component2,
    End,
    DataEnd, // the data ended without an end token
    Stray, // the collected bytes can no longer become a token: nothing further is readable
};

class SheetScanner {
public:
    explicit SheetScanner(Stream& s)
        : s_(s)
    {
    }

    // Reads on to the next token that counts in phase. Once Stray, always Stray.
    SheetToken Next(SheetPhase phase);
    // Where the bytes that matched no token begin; valid after Stray.
    std::int64_t StrayAt() const { return collectedAt_; }

private:
    Stream& s_;
    std::string collected_;
    std::int64_t collectedAt_ = 0;
    bool stray_ = false;
};

struct SheetComponentHeader {
    std::string className;
    std::string name;
    std::int32_t size = 0;
    int version = 1;
    std::int64_t start = 0; // position of the block's first data byte

    std::int64_t End() const { return start + size; }
    // "File1 (TzmDXTransFileIn)", for messages; control bytes escaped.
    std::string Describe() const;
};

struct SheetEventHeader {
    std::string identify;
    std::int32_t size = 0;
    std::int64_t start = 0;

    std::int64_t End() const { return start + size; }
};

// Why data that does not begin with the banner is no sheet, for the user: "Not a sheet: it
// starts with text "..."" for text, else that it is empty or the banner is missing. Reads from
// the start of s.
std::string NotASheetReason(Stream& s);

// How many block tokens (component or application) occur anywhere in bytes: what a reader that
// stopped at stray data leaves unread.
int CountBlockTokens(std::string_view bytes);

// Read the header that follows a component token (format 1 has no version field) or an
// application block token. A size that is negative or runs past the data throws SheetError.
SheetComponentHeader ReadComponentHeader(Stream& s, int format);
SheetEventHeader ReadEventHeader(Stream& s);

// Throw SheetError when the block's reader did not stop exactly at the block's end.
void CheckComponentConsumed(const Stream& s, const SheetComponentHeader& header);
void CheckEventConsumed(const Stream& s, const SheetEventHeader& header);

// Runs a block reader; a StreamError it raises becomes a SheetError that names the block.
template <class F> void ReadBlockNamed(const std::string& block, F&& read)
{
    try {
        read();
    } catch (const SheetError&) {
        throw;
    } catch (const StreamError& e) {
        throw SheetError("Loading zmWStream: " + block + ": " + e.what());
    }
}

} // namespace nd
