// Conversion between UTF-8 (all text in memory) and Windows-1252 (the system's own file formats),
// and from UTF-16 (files a Windows editor saved as "Unicode").
// Thread: any; pure functions.
#pragma once

#include <string>
#include <string_view>

namespace nd {

// True when every character of the UTF-8 text has a Windows-1252 byte.
bool FitsCp1252(std::string_view utf8);

// UTF-8 to Windows-1252; characters without a byte become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Windows-1252 to UTF-8; the five unassigned bytes map to U+FFFD.
std::string Cp1252ToUtf8(std::string_view cp1252);

// True when the bytes form valid UTF-8 with at least one multi-byte sequence.
bool IsMultiByteUtf8(std::string_view bytes);

// How text is stored in a file of the system's own formats: Windows-1252 when it fits,
// otherwise the UTF-8 bytes as they are.
std::string EncodeFileText(std::string_view utf8);

// UTF-16 code units (the bytes after a byte-order mark) as UTF-8; an unpaired surrogate becomes
// U+FFFD and an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// The inverse of EncodeFileText: valid multi-byte UTF-8 is taken as it is, anything else is
// read as Windows-1252.
std::string DecodeFileText(std::string_view bytes);

} // namespace nd
