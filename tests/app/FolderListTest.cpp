// Folder lists separated by ";" as the search paths keep them.
#include "app/FolderList.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    // Splitting drops empty pieces, so leading, trailing and doubled ";" vanish, and "" gives an
    // empty list. Spaces inside a folder name are kept.
    TEST(FolderList, splitAndJoin)
    {
        using List = std::vector<std::string>;
        const std::pair<const char*, List> cases[] = {
            { "", {} },
            { "/a", { "/a" } },
            { "/a;/b c;/d", { "/a", "/b c", "/d" } },
            { ";/a;;/b;", { "/a", "/b" } },
        };
        for (const auto& [text, folders] : cases)
            EXPECT_EQ(SplitFolderList(text), folders) << text;
        EXPECT_EQ(JoinFolderList({ "/a", "/b c", "/d" }), "/a;/b c;/d");
        // Joining skips empty folders as well, so no doubled or leading separator appears, and an
        // empty list joins to "".
        EXPECT_EQ(JoinFolderList({ "", "/a", "", "/b" }), "/a;/b");
        EXPECT_EQ(JoinFolderList({}), "");
    }

} // namespace
} // namespace nd
