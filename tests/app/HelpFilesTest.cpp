// The HTML help as shipped: every picture and link it names is there, both languages have the
// same sections, and the script that refreshes its pictures covers every one of them.
#include "app/HelpPages.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace nd::test {
namespace {

    // ND_SOURCE_DIR is the source tree's path, supplied by the build. The help pages live in its
    // "help" folder.
    const std::filesystem::path kRepository = ND_SOURCE_DIR;
    const std::filesystem::path kHelpFolder = kRepository / "help";

    // Collects the first capture group of every match in text order, keeping duplicates.
    std::vector<std::string> Matches(const std::string& text, const std::regex& pattern)
    {
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
             it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str());
        return found;
    }

    std::vector<std::string> References(const std::string& page)
    {
        // The double-quoted values of all src and href attributes.
        return Matches(page, std::regex(R"#((?:src|href)="([^"]*)")#"));
    }

    // All id values, which are the anchors a "#section" link can name.
    std::set<std::string> Ids(const std::string& page)
    {
        const std::vector<std::string> ids = Matches(page, std::regex(R"#(id="([^"]*)")#"));
        return { ids.begin(), ids.end() };
    }

    const std::string_view kPages[] = { kHelpPageEnglish, kHelpPageGerman };

    TEST(HelpFiles, everyPictureAndLinkOfThePagesIsThere)
    {
        for (std::string_view name : kPages) {
            const std::string page = ReadBytes(kHelpFolder / name);
            ASSERT_FALSE(page.empty()) << name;
            const std::vector<std::string> references = References(page);
            // Requiring at least ten references keeps a pattern that finds nothing from passing
            // the loop vacuously.
            EXPECT_GE(references.size(), 10u) << name;
            for (const std::string& reference : references) {
                // Web addresses and mail links are not checked against the folder.
                if (reference.starts_with("https://") || reference.starts_with("mailto:"))
                    continue;
                ASSERT_FALSE(reference.empty()) << name;
                // A reference splits at its first "#". For example, "index.html#midi" gives the
                // file "index.html" and the section "midi". "#midi" has an empty file part and so
                // means the page itself.
                const std::size_t hash = reference.find('#');
                const std::string file = reference.substr(0, hash);
                // No "..", so every target stays inside the help folder.
                EXPECT_EQ(file.find(".."), std::string::npos) << name << ": " << reference;
                const std::filesystem::path target = kHelpFolder / (file.empty() ? name : file);
                EXPECT_TRUE(std::filesystem::is_regular_file(target))
                    << name << " names " << reference;
                if (hash != std::string::npos) {
                    // The target is read again for each anchored link, and the section must be one
                    // of its ids.
                    EXPECT_TRUE(Ids(ReadBytes(target)).contains(reference.substr(hash + 1)))
                        << name << " links to a missing section: " << reference;
                }
            }
        }
    }

    TEST(HelpFiles, bothLanguagesHaveTheSameSectionsAndPictures)
    {
        const std::string english = ReadBytes(kHelpFolder / kHelpPageEnglish);
        const std::string german = ReadBytes(kHelpFolder / kHelpPageGerman);
        // Sections are compared as sets. Pictures are compared as ordered lists, so both pages
        // must show the same pictures in the same order, duplicates included.
        EXPECT_EQ(Ids(english), Ids(german));
        const std::regex picture(R"#(src="([^"]*)")#");
        EXPECT_EQ(Matches(english, picture), Matches(german, picture));
    }

    TEST(HelpFiles, theRefreshScriptCopiesEveryPictureThePagesShow)
    {
        // Each picture's name, without "images/" and ".png", must appear as a whole word inside
        // the script's "pictures=(...)" list.
        const std::string script = ReadBytes(kRepository / "scripts" / "help_images.sh");
        for (std::string_view name : kPages)
            for (const std::string& source : Matches(
                     ReadBytes(kHelpFolder / name), std::regex(R"#(src="images/([^"]*)\.png")#")))
                EXPECT_TRUE(
                    std::regex_search(script, std::regex("pictures=\\([^)]*\\b" + source + "\\b")))
                    << source << ".png is not refreshed by help_images.sh";
    }

} // namespace
} // namespace nd::test
