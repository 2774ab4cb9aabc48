/*
 * Classifies the file named at start by its extension and reads the environment to decide whether
 * the user's language is German. The functions share no state, and only UserLocale reads anything
 * outside its argument.
 */
#include "app/StartArguments.h"

#include "support/TextCase.h"

#include <cstdlib>

namespace nd {

StartFileKind KindOfStartFile(std::string_view argument)
{
    constexpr std::size_t kExtension = 4;
    // The name must be longer than its four-character extension: "a.NBX" is a sheet, while ".nbx"
    // on its own counts as Other.
    if (argument.size() <= kExtension)
        return StartFileKind::Other;
    const std::string_view extension = argument.substr(argument.size() - kExtension);
    if (EqualsNoCase(extension, ".nbx"))
        return StartFileKind::Sheet;
    if (EqualsNoCase(extension, ".nbl"))
        return StartFileKind::LoadList;
    return StartFileKind::Other;
}

std::string UserLocale()
{
    // An empty variable is skipped like an unset one; with none of the three set, the result is an
    // empty string.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

bool IsGermanLocale(std::string_view locale)
{
    // "language[_COUNTRY][.codeset][@modifier]"
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // "de_AT.UTF-8@euro" trims to "de_AT", with language "de" and country "AT", and so is German.
    // "de_US" fails the country test, and "deu" fails the language test.
    const std::string_view language = name.substr(0, name.find('_'));
    if (!EqualsNoCase(language, "de"))
        return false;
    if (name.size() == language.size())
        return true;
    const std::string_view country = name.substr(language.size() + 1);
    for (std::string_view german : { "DE", "CH", "AT", "LU", "LI" })
        if (EqualsNoCase(country, german))
            return true;
    return false;
}

} // namespace nd
