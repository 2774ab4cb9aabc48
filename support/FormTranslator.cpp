#include "support/FormTranslator.h"

#include "support/DataFolders.h"
#include "support/Dialogs.h"
#include "support/TextCase.h"

#include <array>
#include <optional>

namespace nd {
namespace FormTranslator {

    // What a language file may change. Anything else (names, positions, actions, states) is
    // left alone, whatever a file asks for.
    constexpr std::array<std::string_view, 8> kControlProperties = { "Caption", "Hint", "Title",
        "zmDXText1", "Width", "Height", "Items.Text", "Lines.Text" };
    constexpr std::array<std::string_view, 7> kFontProperties
        = { "Name", "Size", "Height", "Color", "Charset", "Pitch", "Style" };

} // namespace FormTranslator

TranslationResult ApplyTranslation(TranslatableNode& form, const std::vector<IniEntry>& lines)
{
    PropertyLinePolicy policy;
    policy.controlProperties = FormTranslator::kControlProperties;
    policy.fontProperties = FormTranslator::kFontProperties;
    return ApplyPropertyLines(form, lines, policy);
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
