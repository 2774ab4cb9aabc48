// "%s" substitution for looked-up texts. A language file is outside input, so its texts are
// never used as a printf format: "%s" takes the next argument, "%%" gives "%", and any other
// "%" (or a "%s" without an argument left) stays as written.
// Thread: any; pure functions.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace nd {

std::string FormatTextList(std::string_view text, std::initializer_list<std::string_view> args);

namespace detail {
    inline std::string FormatArgument(std::string_view s) { return std::string(s); }
    template <std::integral I>
    requires(!std::same_as<I, char> && !std::same_as<I, bool>) std::string FormatArgument(I value)
    {
        return std::to_string(value);
    }
} // namespace detail

// FormatText("Save changes from %s: %s ?", kind, fileName); arguments are texts or integers.
template <class... Args> std::string FormatText(std::string_view text, const Args&... args)
{
    // The converted arguments live until the end of the full expression.
    return [&](const auto&... converted) {
        return FormatTextList(text, { std::string_view(converted)... });
    }(detail::FormatArgument(args)...);
}

} // namespace nd
