// TzmWLanguage: the language component. It holds the file names of the three languages and the
// current index; LookupText reads the current language's file anew on every call, and
// TranslateForm sets a window's captions, hints and lists from its section.
// Thread: GUI; reads files.
#pragma once

#include "engine/Component.h"
#include "support/LanguageTables.h"

#include <string>
#include <string_view>

namespace nd {

class TranslatableNode;

class TzmWLanguage : public Component {
    ND_COMPONENT_CLASS
public:
    explicit TzmWLanguage(Component* owner);

    const std::string& zmLanguageFile1() const { return files_.names[0]; }
    void SetzmLanguageFile1(const std::string& fileName);
    const std::string& zmLanguageFile2() const { return files_.names[1]; }
    void SetzmLanguageFile2(const std::string& fileName);
    const std::string& zmLanguageFile3() const { return files_.names[2]; }
    void SetzmLanguageFile3(const std::string& fileName);
    // The file name of language index: below 0 that of language 0, above 2 that of language 2.
    const std::string& zmLanguageFile(int index) const { return files_.ForIndex(index); }

    int zmLanguageIndex() const { return index_; }
    void SetzmLanguageIndex(int index);
    // Stored with the component; lookup and translation do not use it.
    int zmExpectedProbs() const { return expectedProbs_; }
    void SetzmExpectedProbs(int count);

    // The text of key in the current language; the key itself when it is missing.
    std::string LookupText(std::string_view key) const;
    // Translates form into language index and makes index the current language; returns the
    // number of properties set.
    int TranslateForm(TranslatableNode& form, int index);

private:
    LanguageFileNames files_;
    int index_ = 0;
    int expectedProbs_ = 0;
};

} // namespace nd
