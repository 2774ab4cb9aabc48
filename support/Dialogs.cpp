#include "support/Dialogs.h"

#include "support/PrintableText.h"

#include <cstdio>
#include <string>

namespace nd {
namespace {

    // Without a window nobody can answer: questions are cancelled, so nothing is overwritten or
    // thrown away unasked, and errors go to standard error.
    class QuietDialogs final : public Dialogs {
    public:
        int AskQuestion(const std::string&, const std::string&, int) override
        {
            return kAnswerCancel;
        }
        void ShowError(const std::string& text, const std::string& title, int) override
        {
            WriteText(stderr, PrintableText(title) + ": " + AsLines(text) + "\n");
        }
        std::optional<std::string> ChooseFile(
            const std::string& title, const std::string&, const std::string&, bool, int) override
        {
            WriteText(stderr, PrintableText(title) + ": no file chosen without a window\n");
            return std::nullopt;
        }

    private:
        // The texts break their paragraphs with carriage returns, which a terminal would use to
        // overwrite the line: each run of line breaks becomes one newline. Names of files and
        // components in them came from outside, so other control bytes are escaped.
        static std::string AsLines(const std::string& text)
        {
            std::string lines;
            std::string line;
            const auto endLine = [&] {
                if (line.empty())
                    return;
                lines += (lines.empty() ? "" : "\n") + PrintableText(line);
                line.clear();
            };
            for (const char c : text) {
                if (c == '\r' || c == '\n')
                    endLine();
                else
                    line += c;
            }
            endLine();
            return lines;
        }
    };

    QuietDialogs quietDialogs;
    Dialogs* current = &quietDialogs;

} // namespace

Dialogs& CurrentDialogs() { return *current; }

void SetDialogs(Dialogs* dialogs) { current = dialogs ? dialogs : &quietDialogs; }

} // namespace nd
