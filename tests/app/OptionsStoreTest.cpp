// The options in the settings file: the file's place and layout, a round trip of every option,
// damaged values skipped with a warning, and a file that cannot be written.
#include "app/OptionsStore.h"

#include "app/TzmNimbuloProps.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <variant>
#include <vector>

namespace nd {
namespace {

    using test::ReadBytes;
    using test::TempFolder;
    using test::WriteBytes;

    // Everything written to a FILE*, as lines.
    class CapturedLines {
    public:
        // std::tmpfile gives an unnamed file that is removed when closed, so every test gets its
        // own empty capture.
        CapturedLines()
            : file_(std::tmpfile())
        {
        }
        ~CapturedLines() { std::fclose(file_); }
        std::FILE* File() const { return file_; }
        std::vector<std::string> Lines() const
        {
            // The stream was written through the same FILE*. It must be flushed and repositioned
            // before reading, or fgets would see nothing. A line longer than 1023 characters would
            // come back as more than one entry.
            std::fflush(file_);
            std::rewind(file_);
            std::vector<std::string> lines;
            char buffer[1024];
            while (std::fgets(buffer, sizeof buffer, file_))
                lines.emplace_back(buffer);
            return lines;
        }

    private:
        std::FILE* file_;
    };

    // A value for each option that differs from its initial value and from every other option's,
    // with the characters an INI file must quote or escape in the texts.
    void SetDistinctValues(TzmNimbuloProps& opt)
    {
        // n counts the properties from 1, so the integers become 1001, 1002 and so on, and each
        // text carries its own number.
        int n = 0;
        for (const PropertyInfo& p : TzmNimbuloProps::StaticClassInfo().properties) {
            ++n;
            const PropertyValue initial = p.get(opt);
            switch (p.kind) {
            case PropertyKind::Boolean:
                // A boolean can only be set away from its initial value by negating it.
                p.set(opt, !std::get<bool>(initial));
                break;
            case PropertyKind::Integer:
                p.set(opt, std::int64_t { 1000 + n });
                break;
            default:
                // The text holds a backslash, a semicolon, double quotes, a comma, an equals sign,
                // a hash, a non-ASCII letter and an at sign, so the writer's quoting and escaping
                // must all round-trip.
                p.set(opt, "C:\\Sounds; \"take " + std::to_string(n) + "\", a=b #é @x");
            }
        }
    }

    TEST(OptionsStore, safeFileNamesKeepLettersDigitsDotsAndUnderscores)
    {
        struct Case {
            const char* name;
            const char* safe;
        };
        // Each run of other characters becomes one hyphen, and hyphens at either end are dropped.
        // So "a  --  b" gives "a-b", "../etc/passwd" gives "etc-passwd", and "///" leaves nothing.
        const Case cases[] = {
            { "kolu </tarvinex>", "kolu-tarvinex" },
            { "Nimbulo-Dovo!", "Nimbulo-Dovo" },
            { "../etc/passwd", "etc-passwd" },
            { "a  --  b", "a-b" },
            { "v1.2_x", "v1.2_x" },
            { "///", "" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;
    }

    TEST(OptionsStore, defaultFileLiesInTheUsersConfigFolderUnderTheSafeNames)
    {
        const TempFolder config;
        // The variable is restored before any assertion can return early, so later tests see the
        // environment as it was.
        std::optional<std::string> saved;
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            saved = old;
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        const std::string file = OptionsStore().FileName();
        if (saved)
            setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        const std::string suffix = "/kolu-tarvinex/Nimbulo-Dovo.ini";
        // The size check keeps substr from being called with a start beyond the path's length.
        ASSERT_GT(file.size(), suffix.size());
        EXPECT_EQ(file.substr(file.size() - suffix.size()), suffix);
    }

    TEST(OptionsStore, everyOptionWrittenIsReadBackIntoAnotherObject)
    {
        const TempFolder folder;
        // The "sub" folder does not exist yet, so Write must create it.
        const std::string path = (folder.Path() / "sub" / "options.ini").string();
        TzmNimbuloProps written(nullptr);
        SetDistinctValues(written);
        OptionsStore store(path);
        ASSERT_TRUE(store.Write(written)) << store.LastError();
        EXPECT_EQ(store.LastError(), "");

        TzmNimbuloProps read(nullptr);
        // Equality with the written object alone would also pass if neither object had been
        // touched. Differing from a fresh object proves every property really travelled through
        // the file.
        const TzmNimbuloProps initial(nullptr);
        CapturedLines warnings;
        OptionsStore(path).Read(read, warnings.File());
        EXPECT_TRUE(warnings.Lines().empty());
        for (const PropertyInfo& p : TzmNimbuloProps::StaticClassInfo().properties) {
            EXPECT_EQ(p.get(read), p.get(written)) << p.name;
            EXPECT_NE(p.get(read), p.get(initial)) << p.name;
        }
        // The registry key and section of the options, as the file lays them out.
        const std::string text = ReadBytes(path);
        EXPECT_NE(text.find("[3]\n"), std::string::npos) << text;
        EXPECT_NE(text.find("System\\zmFirstStart=false\n"), std::string::npos) << text;
    }

    TEST(OptionsStore, damagedValuesAreSkippedWithAWarningEachWhileTheOthersAreRead)
    {
        const TempFolder folder;
        const auto path = folder.Path() / "options.ini";
        // The file mixes readable values with three that cannot be parsed, and it leaves out
        // zmMidiDeviceIn.
        WriteBytes(path,
            "[3]\n"
            "System\\zmStartCount=many\n"
            "System\\zmLanguage=1\n"
            "System\\zmAutostart=perhaps\n"
            "System\\zmInterfaceFontName=DejaVu Sans\n"
            "System\\zmBackgroundColor=0x12\n"
            "System\\zmNBXPaths=/a,/b\n"); // commas outside quotes, as a hand may write them
        TzmNimbuloProps opt(nullptr);
        // Values set beforehand show what a damaged or missing entry leaves: 7 survives "many",
        // and 5 stays because the key is absent.
        opt.SetzmStartCount(7);
        opt.SetzmMidiDeviceIn(5);
        CapturedLines warnings;
        OptionsStore(path.string()).Read(opt, warnings.File());

        EXPECT_EQ(opt.zmLanguage(), 1);
        EXPECT_EQ(opt.zmInterfaceFontName(), "DejaVu Sans");
        EXPECT_EQ(opt.zmNBXPaths(), "/a,/b");
        EXPECT_EQ(opt.zmStartCount(), 7);
        // "perhaps" is no boolean and "0x12" is no integer in this format, so zmAutostart stays
        // false and the colour stays clBlack, reported as 0.
        EXPECT_FALSE(opt.zmAutostart());
        EXPECT_EQ(opt.zmBackgroundColor(), clBlack);
        EXPECT_EQ(opt.zmMidiDeviceIn(), 5); // not in the file
        const auto lines = warnings.Lines();
        // One warning per damaged entry, in file order.
        ASSERT_EQ(lines.size(), 3u);
        const char* expected[] = { "zmStartCount: not an integer: many; kept 7\n",
            "zmAutostart: not a boolean: perhaps; kept false\n",
            "zmBackgroundColor: not an integer: 0x12; kept 0\n" };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // rfind starting at position 0 checks that the line begins with the file's path.
            EXPECT_EQ(lines[i].rfind(path.string() + ": ", 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
        }
    }

    TEST(OptionsStore, aFileThatCannotBeWrittenGivesFalseAndSaysWhy)
    {
        const TempFolder folder;
        // A plain file where the folder of the settings file would have to be.
        WriteBytes(folder.Path() / "blocker", "x");
        OptionsStore store((folder.Path() / "blocker" / "options.ini").string());
        const TzmNimbuloProps opt(nullptr);
        EXPECT_FALSE(store.Write(opt));
        EXPECT_EQ(store.LastError(), "access error");
        EXPECT_EQ(ReadBytes(folder.Path() / "blocker"), "x");
    }

    // A named pipe where the options file belongs would hold the program at start for ever.
    TEST(OptionsStore, aNamedPipeInPlaceOfTheFileIsNeitherReadNorWrittenAndSaysSo)
    {
        const TempFolder folder;
        const std::string path = (folder.Path() / "options.ini").string();
        // Read must not open the pipe. It keeps the start count of 7 and writes exactly one
        // warning naming the kind of file. Write refuses for the same reason and puts it in
        // LastError.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        TzmNimbuloProps opt(nullptr);
        opt.SetzmStartCount(7);
        CapturedLines warnings;
        OptionsStore store(path);
        store.Read(opt, warnings.File());
        EXPECT_EQ(opt.zmStartCount(), 7);
        const auto lines = warnings.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0],
            path + ": not a regular file: it is a named pipe; the options there were not read\n");
        EXPECT_FALSE(store.Write(opt));
        EXPECT_EQ(store.LastError(), "not a regular file: it is a named pipe");
    }

} // namespace
} // namespace nd
