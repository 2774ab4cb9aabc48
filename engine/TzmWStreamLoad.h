// TzmWStreamLoad: opens sheets from files (searching alternative folders by file name) or from
// the built-in default sheets.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmWStreamList.h"

#include <cstddef>
#include <string>

namespace nd {

// Larger files are refused unread: no sheet comes near this.
inline constexpr std::size_t kMaxSheetFileBytes = 16u << 20;

class TzmWStreamLoad : public TzmWStreamList {
    ND_COMPONENT_CLASS
public:
    explicit TzmWStreamLoad(Component* owner);

    // Folders separated by ";", searched for a file that is not where zmFileName says.
    const std::string& zmAlternativePath() const { return alternativePath_; }
    void SetzmAlternativePath(const std::string& v) { alternativePath_ = v; }
    const std::string& zmFileName() const { return fileName_; }
    // Stores the name; when no such file exists, the first file of the same name (the part after
    // the last '\' or '/') in the alternative folders, then in the program folder, replaces it.
    void SetzmFileName(const std::string& fileName);
    const std::string& zmResourceName() const { return resourceName_; }
    void SetzmResourceName(const std::string& v) { resourceName_ = v; }
    const std::string& zmResourceType() const { return resourceType_; }
    void SetzmResourceType(const std::string& v) { resourceType_ = v; }

    // A missing file shows the "can't find" error and returns false. A file that cannot be
    // read throws StreamError; a damaged sheet throws SheetError and changes nothing.
    bool LoadFromFile(int languageIndex);
    // Loads the built-in sheet zmResourceName of type zmResourceType; throws SheetError when
    // there is no such sheet.
    bool LoadFromResource();

private:
    std::string alternativePath_;
    std::string fileName_;
    std::string resourceName_;
    std::string resourceType_;
};

} // namespace nd
