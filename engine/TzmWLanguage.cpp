/*
 * Stores the language component's settings and hands lookup and translation to the language-table
 * helpers, together with the three file names. The setters store their values without announcing
 * changes and without checks, so an index outside 0 to 2 is kept as given.
 */
#include "engine/TzmWLanguage.h"

#include "engine/ClassInfoBuilder.h"
#include "support/FormTranslator.h"

namespace nd {

const ClassInfo& TzmWLanguage::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmWLanguage>("TzmWLanguage", &Component::StaticClassInfo())
              .String("zmLanguageFile1", &TzmWLanguage::zmLanguageFile1,
                  &TzmWLanguage::SetzmLanguageFile1)
              .String("zmLanguageFile2", &TzmWLanguage::zmLanguageFile2,
                  &TzmWLanguage::SetzmLanguageFile2)
              .String("zmLanguageFile3", &TzmWLanguage::zmLanguageFile3,
                  &TzmWLanguage::SetzmLanguageFile3)
              .Integer("zmLanguageIndex", &TzmWLanguage::zmLanguageIndex,
                  &TzmWLanguage::SetzmLanguageIndex)
              .Integer("zmExpectedProbs", &TzmWLanguage::zmExpectedProbs,
                  &TzmWLanguage::SetzmExpectedProbs)
              .Build();
    return info;
}

TzmWLanguage::TzmWLanguage(Component* owner)
    : Component(owner)
{
}

void TzmWLanguage::SetzmLanguageFile1(const std::string& fileName) { files_.names[0] = fileName; }

void TzmWLanguage::SetzmLanguageFile2(const std::string& fileName) { files_.names[1] = fileName; }

void TzmWLanguage::SetzmLanguageFile3(const std::string& fileName) { files_.names[2] = fileName; }

void TzmWLanguage::SetzmLanguageIndex(int index) { index_ = index; }

void TzmWLanguage::SetzmExpectedProbs(int count) { expectedProbs_ = count; }

std::string TzmWLanguage::LookupText(std::string_view key) const
{
    return LookupLanguageText(files_, index_, key);
}

int TzmWLanguage::TranslateForm(TranslatableNode& form, int index)
{
    // The index is stored only after translating returns, even when the count is 0; if translating
    // throws, the old index stays.
    const int count = TranslateFormFromFile(form, files_, index);
    SetzmLanguageIndex(index);
    return count;
}

} // namespace nd
