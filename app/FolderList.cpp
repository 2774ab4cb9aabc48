/*
 * Converts between the options' ";"-separated folder text and a list of folders, skipping empty
 * entries both ways, so splitting a join returns the same non-empty folders.
 */
#include "app/FolderList.h"

namespace nd {

std::vector<std::string> SplitFolderList(std::string_view text)
{
    std::vector<std::string> folders;
    while (!text.empty()) {
        // A leading ";" finds end 0 and adds nothing; the last piece, with npos as its end, takes
        // the rest of the text.
        const std::size_t end = text.find(kFolderListSeparator);
        if (end != 0)
            folders.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return folders;
}

std::string JoinFolderList(const std::vector<std::string>& folders)
{
    std::string text;
    for (const std::string& folder : folders) {
        // Empty folders are dropped so that the joined text splits back into the same list.
        if (folder.empty())
            continue;
        if (!text.empty())
            text += kFolderListSeparator;
        text += folder;
    }
    return text;
}

} // namespace nd
