// What the program makes of its start: the kind of file named on the command line, and whether
// the user's locale asks for the German interface on the very first start.
// Thread: any; pure functions (UserLocale reads the environment).
#pragma once

#include <string>
#include <string_view>

namespace nd {

enum class StartFileKind { Other, Sheet, LoadList };

// ".nbx" is a sheet and ".nbl" a load list, in any case; anything else is ignored.
StartFileKind KindOfStartFile(std::string_view argument);

// The locale that names the user's language: LC_ALL, else LC_MESSAGES, else LANG.
std::string UserLocale();
// German, as spoken in Germany, Switzerland, Austria, Luxembourg or Liechtenstein, or with no
// country named ("de_CH.UTF-8", "de").
bool IsGermanLocale(std::string_view locale);

} // namespace nd
