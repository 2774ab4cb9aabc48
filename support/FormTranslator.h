// Translating a window from its section of a language file: each line "Window.Control.Property=
// Value" walks from the window through owned components and sub-objects to one property. A
// language file is outside input, so only captions, hints, titles, list texts, fonts and sizes
// are ever set.
// Thread: GUI; may allocate.
#pragma once

#include "support/IniFile.h"
#include "support/LanguageTables.h"
#include "support/PropertyLineRule.h"
#include "support/TranslatableNode.h"

#include <string>
#include <vector>

namespace nd {

// Applies the lines of form's section in order.
TranslationResult ApplyTranslation(TranslatableNode& form, const std::vector<IniEntry>& lines);

// Reads form's section from the file of language index, applies it and shows the messages of
// the result as error boxes; returns the number of properties set.
int TranslateFormFromFile(TranslatableNode& form, const LanguageFileNames& files, int index);

} // namespace nd
