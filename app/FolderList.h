// Folder lists as the options keep them: folders separated by ";".
// Thread: any; may allocate.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nd {

inline constexpr char kFolderListSeparator = ';';

// The folders of text in order; empty entries ("a;;b", a trailing ";") are left out.
std::vector<std::string> SplitFolderList(std::string_view text);
std::string JoinFolderList(const std::vector<std::string>& folders);

} // namespace nd
