/*
 * Applies property lines to a component tree with a LineWalker. For each entry, the walker splits
 * the key on dots and checks that the first name is the form's own. It then walks one name at a
 * time: into an owned component while at a form or frame, into Font as a sub-object, and finally
 * onto one property whose kind decides how the value is parsed. All lines share one
 * TranslationResult. Skips are traced and the walk goes on, while a value that fails to convert
 * stops the whole list.
 */
#include "support/PropertyLineRule.h"

#include "support/LanguageTables.h"
#include "support/TextCase.h"
#include "support/TraceLog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

namespace nd {
namespace PropertyLineRule {

    // For these list properties, a ".Text" sub-name replaces all lines at once instead of setting
    // one property.
    constexpr std::array<std::string_view, 2> kListNames = { "Items", "Lines" };
    // Frames nested below frames are reached by trying a name that is no property of the frame
    // as one of its components; this many tries, then the line is dropped.
    constexpr int kMaxComponentTries = 2;

    // Case-blind membership test, used both for list names and for the policy's allow-lists.
    bool IsOneOf(std::span<const std::string_view> names, std::string_view name)
    {
        for (std::string_view n : names)
            if (EqualsNoCase(n, name))
                return true;
        return false;
    }

    // Each dotted part is trimmed and empty parts are kept: "Form..Caption" gives three names, the
    // middle one empty.
    std::vector<std::string> SplitPath(std::string_view path)
    {
        std::vector<std::string> names;
        while (true) {
            const std::size_t dot = path.find('.');
            names.emplace_back(TrimBlanks(path.substr(0, dot)));
            if (dot == std::string_view::npos)
                return names;
            path.remove_prefix(dot + 1);
        }
    }

    // The lines of a list text: CR LF, CR or LF ends a line, and a final break adds no line.
    std::vector<std::string> SplitLines(std::string_view text)
    {
        std::vector<std::string> lines;
        while (!text.empty()) {
            const std::size_t end = text.find_first_of("\r\n");
            // An empty text gives no lines. "a\r\n\r\nb" gives "a", "" and "b".
            lines.emplace_back(text.substr(0, end));
            if (end == std::string_view::npos)
                break;
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        return lines;
    }

    // Accepts surrounding blanks and one sign, and nothing else. "12px", an empty text, or a
    // number beyond int range gives nothing. std::from_chars rejects a leading "+", which is why
    // the "+" is stripped first.
    std::optional<int> ParseDecimal(std::string_view text)
    {
        text = TrimBlanks(text);
        if (text.starts_with('+'))
            text.remove_prefix(1);
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

    // Keeps the policy's 64-bit result within int; for example, 3000000000 becomes 2147483647.
    int ClampToInt(std::int64_t value)
    {
        return static_cast<int>(std::clamp<std::int64_t>(
            value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

    // Holds references to the form, the policy and the result for one ApplyPropertyLines call, and
    // must not outlive them.
    class LineWalker {
    public:
        LineWalker(
            TranslatableNode& form, const PropertyLinePolicy& policy, TranslationResult& result)
            : form_(form)
            , policy_(policy)
            , result_(result)
        {
        }

        // Applies one line; false when a conversion error ends the walk.
        bool Apply(const IniEntry& entry)
        {
            // The first name is compared with != rather than EqualsNoCase, so its case must match.
            // Lines for other windows, or lines with no dot, are passed over without a note.
            const std::vector<std::string> names = SplitPath(entry.key);
            if (names.size() < 2 || names[0] != form_.NodeName())
                return true;
            if (policy_.ignoreForm && names.size() == 2)
                return true;
            // Line breaks are expanded before any property sees the value, so list texts are split
            // on the resulting CR LF.
            const std::string value = ExpandLineBreaks(entry.value);
            TranslatableNode* current = &form_;
            // Each step into a component or a Font replaces held and releases the node it held
            // before. current always points at the form or at held's node.
            std::unique_ptr<TranslatableNode> held; // owns current when it is not the form
            bool inFont = false;
            int misses = 0;
            std::size_t p = 1;
            while (p < names.size()) {
                // Runs at the start, and again after each miss on a frame, entering the owned
                // component named at p. For example, "Main.Frame1.Button1.Caption" enters Frame1,
                // finds that Button1 is no property of it, comes back here and enters Button1,
                // then sets Caption.
                if (current->IsFormOrFrame() && names.size() > 2) {
                    held = current->FindOwned(names[p]);
                    current = held.get();
                    ++p;
                }
                // A missing component keeps the first such line as the user message, and this line
                // is skipped.
                if (!current) {
                    if (result_.missingComponentMessage.empty())
                        result_.missingComponentMessage = "Can´t find " + entry.key + "="
                            + entry.value + "! Please delete entry. There might be more!";
                    return Skip(entry, "no component " + names[p - 1]);
                }
                // Image lists are passed over silently. Running out of names after entering a
                // component, as in "Main.Frame1.Button1", sets nothing.
                if (current->IsImageList() || p >= names.size())
                    return true;
                // "Items.Text" or "Lines.Text" replaces the whole list with the value's lines, but
                // only when the policy lists it and the node accepts it. Otherwise the names go
                // the ordinary property way.
                if (names.size() - p >= 2 && EqualsNoCase(names[p + 1], "Text")
                    && IsOneOf(kListNames, names[p])
                    && IsOneOf(policy_.controlProperties, names[p] + ".Text")
                    && current->SetListLines(names[p], SplitLines(value))) {
                    ++result_.propertiesSet;
                    return true;
                }
                const std::string& property = names[p];
                const TranslatableKind kind = current->PropertyKind(property);
                if (kind == TranslatableKind::Missing) {
                    // Only a frame owns components a further name may reach; on any other
                    // control an unknown name ends the line before it can touch anything.
                    if (current->IsFormOrFrame() && names.size() > 2
                        && ++misses <= kMaxComponentTries)
                        continue;
                    return Skip(entry, "no property " + property);
                }
                if (kind == TranslatableKind::Object) {
                    // Only Font may be entered, and only once. Any other object property, or an
                    // object inside Font, is skipped.
                    if (inFont || !EqualsNoCase(property, "Font"))
                        return Skip(entry, property + " is not a text or a size");
                    // A control that takes its parent's font keeps it.
                    if (current->BooleanProperty("ParentFont"))
                        return true;
                    // From here on, current is the Font object and its names are checked against
                    // fontProperties. A null object ends the line silently.
                    held = current->PropertyObject(property);
                    current = held.get();
                    if (!current)
                        return true;
                    inFont = true;
                    ++p;
                    continue;
                }
                // A text, number or choice must be the last name, so "Main.Caption.X" is skipped.
                if (p + 1 != names.size())
                    return Skip(entry, property + " has no sub-properties");
                return SetProperty(*current, property, kind, value, inFont, entry);
            }
            return true;
        }

    private:
        bool SetProperty(TranslatableNode& node, const std::string& property, TranslatableKind kind,
            const std::string& value, bool inFont, const IniEntry& entry)
        {
            // The allow-list is checked before the kind, so a forbidden property is skipped even
            // when its value would parse.
            if (!IsOneOf(inFont ? policy_.fontProperties : policy_.controlProperties, property))
                return Skip(entry, property + " may not be set from here");
            // While AutoSize is set, a width or height line is accepted without change and is not
            // counted.
            if ((EqualsNoCase(property, "Width") || EqualsNoCase(property, "Height"))
                && node.BooleanProperty("AutoSize"))
                return true;
            switch (kind) {
            case TranslatableKind::Integer: {
                // For example, " 120 " gives 120, while "1e2" fails and ends the whole list with
                // conversionError set.
                const std::optional<int> number = ParseDecimal(value);
                if (!number)
                    return Fail("'" + value + "' is not a valid integer value", entry);
                // The policy's integerValue may map the number, and its 64-bit result is clamped
                // before it reaches the int property.
                node.SetIntegerProperty(property,
                    policy_.integerValue ? ClampToInt(policy_.integerValue(*number)) : *number);
                break;
            }
            case TranslatableKind::Enumeration:
                if (!node.SetEnumerationProperty(property, value))
                    return Fail("'" + value + "' is not a value of " + property, entry);
                break;
            case TranslatableKind::String:
                node.SetStringProperty(property, value);
                break;
            // Any other kind is not written from a line.
            default:
                return Skip(entry, property + " is not a text, a number or a choice");
            }
            // Only a property actually written is counted; skips and AutoSize sizes are not.
            ++result_.propertiesSet;
            return true;
        }

        bool Skip(const IniEntry& entry, const std::string& why)
        {
            // The note repeats the key and the value, so the line can be found in the file from
            // the log.
            std::string note = "skipped " + entry.key + "=" + entry.value + ": " + why;
            ProgramTraceLog().Trace(form_.NodeName(), TraceKind::Value, note);
            result_.skippedLines.push_back(std::move(note));
            return true;
        }

        // Returning false makes ApplyPropertyLines stop. Properties set by earlier lines stay set.
        bool Fail(const std::string& what, const IniEntry& entry)
        {
            result_.conversionError = what + " in " + entry.key + "=" + entry.value;
            return false;
        }

        TranslatableNode& form_;
        const PropertyLinePolicy& policy_;
        TranslationResult& result_;
    };

} // namespace PropertyLineRule

TranslationResult ApplyPropertyLines(
    TranslatableNode& form, const std::vector<IniEntry>& lines, const PropertyLinePolicy& policy)
{
    TranslationResult result;
    // One walker serves all lines, so counts, skips and the first missing-component message
    // accumulate across them.
    PropertyLineRule::LineWalker walker(form, policy, result);
    for (const IniEntry& entry : lines)
        if (!walker.Apply(entry))
            break;
    return result;
}

// The same key/value split as IniFile::Parse, for lines without sections. " Left = 10" gives the
// key "Left" and the value " 10", which ParseDecimal later trims.
std::vector<IniEntry> SplitPropertyLines(const std::vector<std::string>& lines)
{
    std::vector<IniEntry> entries;
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        entries.push_back({ std::string(TrimBlanks(std::string_view(line).substr(0, equals))),
            line.substr(equals + 1) });
    }
    return entries;
}

} // namespace nd
