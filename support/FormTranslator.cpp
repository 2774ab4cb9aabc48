#include "support/FormTranslator.h"

#include "support/DataFolders.h"
#include "support/Dialogs.h"
#include "support/TextCase.h"

#include <array>
#include <charconv>
#include <optional>
#include <span>

namespace nd {
namespace {

    // What a language file may change. Anything else (names, positions, actions, states) is
    // left alone, whatever a file asks for.
    constexpr std::array<std::string_view, 6> kControlProperties
        = { "Caption", "Hint", "Title", "zmDXText1", "Width", "Height" };
    constexpr std::array<std::string_view, 7> kFontProperties
        = { "Name", "Size", "Height", "Color", "Charset", "Pitch", "Style" };
    constexpr std::array<std::string_view, 2> kListNames = { "Items", "Lines" };

    bool IsOneOf(std::span<const std::string_view> names, std::string_view name)
    {
        for (std::string_view n : names)
            if (EqualsNoCase(n, name))
                return true;
        return false;
    }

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
            lines.emplace_back(text.substr(0, end));
            if (end == std::string_view::npos)
                break;
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        return lines;
    }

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

    class LineWalker {
    public:
        LineWalker(TranslatableNode& form, TranslationResult& result)
            : form_(form)
            , result_(result)
        {
        }

        // Applies one line; false when a conversion error ends the translation.
        bool Apply(const IniEntry& entry)
        {
            const std::vector<std::string> names = SplitPath(entry.key);
            if (names.size() < 2 || names[0] != form_.NodeName())
                return true;
            const std::string value = ExpandLineBreaks(entry.value);
            TranslatableNode* current = &form_;
            std::unique_ptr<TranslatableNode> held; // owns current when it is not the form
            bool inFont = false;
            int misses = 0;
            std::size_t p = 1;
            while (p < names.size()) {
                if (current->IsFormOrFrame() && names.size() > 2) {
                    held = current->FindOwned(names[p]);
                    current = held.get();
                    ++p;
                }
                if (!current) {
                    if (result_.missingComponentMessage.empty())
                        result_.missingComponentMessage = "Can´t find " + entry.key + "="
                            + entry.value + "! Please delete entry. There might be more!";
                    return true;
                }
                if (current->IsImageList() || p >= names.size())
                    return true;
                if (names.size() - p >= 2 && EqualsNoCase(names[p + 1], "Text")
                    && IsOneOf(kListNames, names[p])
                    && current->SetListLines(names[p], SplitLines(value))) {
                    ++result_.propertiesSet;
                    return true;
                }
                const std::string& property = names[p];
                const TranslatableKind kind = current->PropertyKind(property);
                if (kind == TranslatableKind::Missing) {
                    // A frame inside a frame is reached by trying the name as a component.
                    if (++misses <= 2)
                        continue;
                    return true;
                }
                if (kind == TranslatableKind::Object) {
                    // A control that takes its parent's font keeps it.
                    if (inFont || !EqualsNoCase(property, "Font")
                        || current->BooleanProperty("ParentFont"))
                        return true;
                    held = current->PropertyObject(property);
                    current = held.get();
                    if (!current)
                        return true;
                    inFont = true;
                    ++p;
                    continue;
                }
                return SetProperty(*current, property, kind, value, inFont, entry);
            }
            return true;
        }

    private:
        bool SetProperty(TranslatableNode& node, const std::string& property, TranslatableKind kind,
            const std::string& value, bool inFont, const IniEntry& entry)
        {
            if (!IsOneOf(inFont ? std::span<const std::string_view>(kFontProperties)
                                : std::span<const std::string_view>(kControlProperties),
                    property))
                return true;
            if ((EqualsNoCase(property, "Width") || EqualsNoCase(property, "Height"))
                && node.BooleanProperty("AutoSize"))
                return true;
            switch (kind) {
            case TranslatableKind::Integer: {
                const std::optional<int> number = ParseDecimal(value);
                if (!number)
                    return Fail("'" + value + "' is not a valid integer value", entry);
                node.SetIntegerProperty(property, *number);
                break;
            }
            case TranslatableKind::Enumeration:
                if (!node.SetEnumerationProperty(property, value))
                    return Fail("'" + value + "' is not a value of " + property, entry);
                break;
            case TranslatableKind::String:
                node.SetStringProperty(property, value);
                break;
            default:
                return true;
            }
            ++result_.propertiesSet;
            return true;
        }

        bool Fail(const std::string& what, const IniEntry& entry)
        {
            result_.conversionError = what + " in " + entry.key + "=" + entry.value;
            return false;
        }

        TranslatableNode& form_;
        TranslationResult& result_;
    };

} // namespace

TranslationResult ApplyTranslation(TranslatableNode& form, const std::vector<IniEntry>& lines)
{
    TranslationResult result;
    LineWalker walker(form, result);
    for (const IniEntry& entry : lines)
        if (!walker.Apply(entry))
            break;
    return result;
}

int TranslateFormFromFile(TranslatableNode& form, const LanguageFileNames& files, int index)
{
    const std::string& fileName = files.ForIndex(index);
    // The user's copy when it has the window's section, else the shipped file.
    std::optional<IniFile> ini;
    const IniSection* section = nullptr;
    for (const auto& file : DataFileSearchOrder(fileName)) {
        ini = IniFile::Load(file);
        section = ini ? ini->FindSection(form.NodeName()) : nullptr;
        if (section)
            break;
    }
    if (!section)
        return 0;
    const TranslationResult result = ApplyTranslation(form, section->entries);
    if (!result.missingComponentMessage.empty())
        CurrentDialogs().ShowError(result.missingComponentMessage, fileName, index);
    if (!result.conversionError.empty())
        CurrentDialogs().ShowError(result.conversionError, fileName, index);
    return result.propertiesSet;
}

} // namespace nd
