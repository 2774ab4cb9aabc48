/*
 * Matches the output against each non-empty candidate with std::filesystem::equivalent and returns
 * the first match.
 */
#include "app/RenderOutputGuard.h"

#include <filesystem>
#include <system_error>

namespace nd {

std::optional<std::string> SameFileAs(
    const std::string& output, const std::vector<std::string>& candidates)
{
    for (const std::string& candidate : candidates) {
        if (candidate.empty())
            continue;
        std::error_code ec;
        // A missing path sets ec, so it counts as no match.
        if (std::filesystem::equivalent(output, candidate, ec) && !ec)
            return candidate;
    }
    return std::nullopt;
}

} // namespace nd
