/*
 * Adds to the stream list a file name and a modified flag, which member changes raise and a load
 * or a successful save clears. Saving builds the whole sheet in a memory buffer and writes it to
 * the file only once the sheet is complete.
 */
#include "engine/TzmWStreamSave.h"

#include "engine/ClassInfoBuilder.h"
#include "support/Dialogs.h"
#include "support/FileQuestions.h"
#include "support/FormatText.h"
#include "support/LanguageTables.h"

namespace nd {

const ClassInfo& TzmWStreamSave::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmWStreamSave>("TzmWStreamSave", &TzmWStreamList::StaticClassInfo())
              .String("zmFileName", &TzmWStreamSave::zmFileName, &TzmWStreamSave::SetzmFileName)
              .Boolean("zmModified", &TzmWStreamSave::zmModified, &TzmWStreamSave::SetzmModified)
              .Build();
    return info;
}

TzmWStreamSave::TzmWStreamSave(Component* owner)
    : TzmWStreamList(owner)
{
}

void TzmWStreamSave::SetzmModified(bool modified)
{
    modified_ = modified;
    if (zmOnModified)
        zmOnModified(this);
}

void TzmWStreamSave::ComponentChanging(TzmWStream* component)
{
    TzmWStreamList::ComponentChanging(component);
    const bool was = modified_;
    modified_ = true;
    // Only the step from unmodified to modified fires the event, so a burst of edits notifies
    // once.
    if (!was && zmOnModified)
        zmOnModified(this);
}

void TzmWStreamSave::Loaded()
{
    TzmWStreamList::Loaded();
    // Clearing the flag after the base class's Loaded leaves a freshly loaded sheet unmodified.
    SetzmModified(false);
}

int TzmWStreamSave::QuerySaveChanges(int languageIndex)
{
    return QuerySaveFile(modified_, fileName_, zmStreamName(), languageIndex);
}

bool TzmWStreamSave::SaveToFile(int languageIndex)
{
    try {
        if (fileName_.empty())
            throw StreamError("no file name to save to");
        MemoryStream s;
        SaveToStream(s);
        WriteFileAtomically(fileName_, s.Bytes());
    } catch (const StreamError& e) {
        CurrentDialogs().ShowError(e.what(),
            FormatText(LookupTextIn(kKeyFileOverwriteTitle, languageIndex), zmStreamName()),
            languageIndex);
        return false;
    }
    SetzmModified(false);
    return true;
}

bool TzmWStreamSave::ConfirmOverwrite(
    const std::string& fileName, const std::string& kind, int languageIndex)
{
    // The nd:: qualifier calls the free function. Unqualified, the name would find this static
    // member, which would then call itself.
    return nd::ConfirmOverwrite(fileName, kind, languageIndex);
}

} // namespace nd
