// File dialog filters as the program writes them ("Nimbulo (*.nbx)|*.nbx|All Files (*.*)|*.*":
// pairs of description and ";"-separated patterns, all joined by "|") turned into the form Qt's
// file dialog reads ("Nimbulo (*.nbx);;All Files (*)").
// Thread: any; pure functions.
#pragma once

#include <string>
#include <string_view>

namespace nd {

// Each pair becomes "description (patterns)": the description without the pattern list it may
// already show in parentheses, then the real patterns separated by blanks; "*.*" becomes "*", as
// a file name without a dot matches it on the platform the filters were written for. A
// description without patterns and empty pairs are left out.
std::string QtFileDialogFilter(std::string_view filter);

// The extension a file saved with the first pair's first pattern gets when the user types none
// ("nbx" for "*.nbx"); empty when that pattern is no plain "*.ext".
std::string DefaultSuffix(std::string_view filter);

} // namespace nd
