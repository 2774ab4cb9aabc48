// The rule that applies one "Window.Component.Property=Value" line to a window: shared by the
// language translation and the window layouts, which differ only in what a line may set and how
// an integer is read (a policy). A line that names an unknown component or property is skipped
// and noted in the trace log; it never reaches another property.
// Thread: GUI; may allocate.
#pragma once

#include "support/IniFile.h"
#include "support/TranslatableNode.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nd {

struct PropertyLinePolicy {
    // The properties a line may set on a component (or the window), and on its Font.
    std::span<const std::string_view> controlProperties;
    std::span<const std::string_view> fontProperties;
    // Turns the decimal value of an integer property into the value set; empty keeps it.
    std::function<std::int64_t(std::int64_t)> integerValue;
    // Skip lines that name only the window and one of its properties.
    bool ignoreForm = false;
};

struct TranslationResult {
    int propertiesSet = 0;
    // "Can´t find <line>! ..." for the first line whose component is missing; empty when none.
    std::string missingComponentMessage;
    // Why a value did not fit its property; that ended the walk. Empty when none did.
    std::string conversionError;
    // Every line skipped for an unknown component or property, or a property it may not set,
    // with the reason; each also went to the trace log.
    std::vector<std::string> skippedLines;
};

// Applies lines to form in order, as policy allows.
TranslationResult ApplyPropertyLines(
    TranslatableNode& form, const std::vector<IniEntry>& lines, const PropertyLinePolicy& policy);

// "Key=Value" text lines as entries: the key trimmed, the value everything after the first "=";
// lines without "=" are left out.
std::vector<IniEntry> SplitPropertyLines(const std::vector<std::string>& lines);

} // namespace nd
