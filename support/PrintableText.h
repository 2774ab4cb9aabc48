// Text that came from a file, made safe to show on a terminal: control bytes (which would set a
// terminal's title or colours, ring its bell, or cut a C string short) are written as escapes.
// Thread: any; pure functions.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace nd {

// Every C0 control byte, DEL and the C1 controls (U+0080 .. U+009F as UTF-8) become "\xNN"
// (the code point for C1); tab, line feed and carriage return become "\t", "\n" and "\r", and
// a backslash stays as it is. Everything else (UTF-8 text, other bytes) is kept.
std::string PrintableText(std::string_view text);

// Writes text with its exact length (a zero byte cannot end it early).
void WriteText(std::FILE* file, std::string_view text);

} // namespace nd
