/*
 * Loads a window layout from a resource or a file and applies its "[Interface]" lines through the
 * shared property-line rules. LayoutText picks the source. ApplyText builds the policy, parses the
 * text with TzmWMemIniStream and hands the split lines to ApplyPropertyLines. Apply chains the two
 * and shows any problems in error boxes titled with the source's name.
 */
#include "support/TzmWPoser.h"

#include "support/Dialogs.h"
#include "support/IniFile.h"
#include "support/RegularFile.h"
#include "support/TzmWMemIniStream.h"

#include <array>
#include <fstream>
#include <sstream>

namespace nd {
namespace TzmWPoserRules {

    // The policy is handed only these names, plus Size for a Font, as the properties a layout line
    // may set.
    constexpr std::array<std::string_view, 14> kControlProperties
        = { "left", "top", "width", "height", "visible", "EndPixelCount", "zmDXThumbwidth",
              "zmDXThumblength", "zmDXLineWidth", "zmDXWheelWidth", "zmDXWheelRipple",
              "zmDXGroupButtonsVisible", "zmDXGroupButtonsSpace", "zmDXGroupButtonsHeight" };
    constexpr std::array<std::string_view, 1> kFontProperties = { "Size" };

    constexpr std::string_view kSection = "Interface";

    std::optional<std::string> ReadFile(const std::string& path)
    {
        // An empty name, or a path RegularFileProblem objects to, counts as no layout.
        if (path.empty() || !RegularFileProblem(path).empty())
            return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A text longer than IniFile::kMaxFileBytes is refused as if there were no layout.
        if (!in || text.str().size() > IniFile::kMaxFileBytes)
            return std::nullopt;
        return text.str();
    }

} // namespace TzmWPoserRules

std::span<const std::string_view> LayoutControlProperties()
{
    return TzmWPoserRules::kControlProperties;
}

std::span<const std::string_view> LayoutFontProperties() { return TzmWPoserRules::kFontProperties; }

TzmWPoser::TzmWPoser(ResourceReader resources)
    : resources_(std::move(resources))
{
}

std::optional<std::string> TzmWPoser::LayoutText() const
{
    // With zmResourceUse on, the file name is ignored; without a ResourceReader there is no
    // layout.
    if (resourceUse_)
        return resources_ ? resources_(resourceName_, resourceType_) : std::nullopt;
    return TzmWPoserRules::ReadFile(fileName_);
}

TranslationResult TzmWPoser::ApplyText(TranslatableNode& window, std::string_view text) const
{
    PropertyLinePolicy policy;
    policy.controlProperties = LayoutControlProperties();
    policy.fontProperties = LayoutFontProperties();
    policy.ignoreForm = ignoreForm_;
    // Widened to 64 bits so value * fakt cannot overflow int; e.g. value 7 with fakt 3 and div 2
    // gives 21 / 2 = 10.
    const std::int64_t fakt = scaleFakt_;
    const std::int64_t div = scaleDiv_;
    // C++ division truncates toward zero, as the layouts were made for.
    policy.integerValue = [fakt, div](std::int64_t value) { return value * fakt / div; };
    // Other sections of the text are parsed but never used.
    const TzmWMemIniStream ini(text);
    return ApplyPropertyLines(
        window, SplitPropertyLines(ini.ReadSectionValues(TzmWPoserRules::kSection)), policy);
}

int TzmWPoser::Apply(TranslatableNode& window) const
{
    const std::optional<std::string> text = LayoutText();
    // Without a layout, no box is shown and nothing is set.
    if (!text)
        return 0;
    const TranslationResult result = ApplyText(window, *text);
    // The boxes carry the name of whichever source the layout came from.
    const std::string& title = resourceUse_ ? resourceName_ : fileName_;
    // Both messages can appear, each in its own box.
    if (!result.missingComponentMessage.empty())
        CurrentDialogs().ShowError(result.missingComponentMessage, title, 0);
    if (!result.conversionError.empty())
        CurrentDialogs().ShowError(result.conversionError, title, 0);
    return result.propertiesSet;
}

} // namespace nd
