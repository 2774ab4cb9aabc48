// TzmWStreamSave: saves sheets and keeps the "modified" state.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmWStream.h"
#include "engine/TzmWStreamList.h"

#include <string>

namespace nd {

class TzmWStreamSave : public TzmWStreamList {
    ND_COMPONENT_CLASS
public:
    explicit TzmWStreamSave(Component* owner);

    const std::string& zmFileName() const { return fileName_; }
    void SetzmFileName(const std::string& v) { fileName_ = v; }
    bool zmModified() const { return modified_; }
    // Stores and always fires zmOnModified.
    void SetzmModified(bool modified);
    // Fires when a member's change makes the sheet modified, and on every SetzmModified.
    TNotifyEvent zmOnModified;

    // A member is about to change: the sheet becomes modified.
    void ComponentChanging(TzmWStream* component) override;
    void Loaded() override;

    // kAnswerNo when nothing is modified; otherwise asks Yes/No/Cancel and returns the answer.
    int QuerySaveChanges(int languageIndex);
    // Writes the sheet to zmFileName through a temporary file and a rename, so a failed save
    // leaves the previous file as it was. On success the sheet counts as unmodified and the
    // result is true; on failure the error is shown and the result is false.
    bool SaveToFile(int languageIndex);
    // True when fileName does not exist; otherwise asks whether to overwrite it (kind names the
    // document, e.g. "Nimbulo-Sheet") and returns whether the answer was yes.
    static bool ConfirmOverwrite(
        const std::string& fileName, const std::string& kind, int languageIndex);

private:
    std::string fileName_;
    bool modified_ = false;
};

} // namespace nd
