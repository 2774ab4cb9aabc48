#include "support/Dialogs.h"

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
            std::fprintf(stderr, "%s: %s\n", title.c_str(), AsLines(text).c_str());
        }

    private:
        // The texts break their paragraphs with carriage returns, which a terminal would use to
        // overwrite the line: each run of line breaks becomes one newline.
        static std::string AsLines(const std::string& text)
        {
            std::string lines;
            for (const char c : text) {
                const bool isBreak = c == '\r' || c == '\n';
                if (!isBreak)
                    lines += c;
                else if (!lines.empty() && lines.back() != '\n')
                    lines += '\n';
            }
            while (!lines.empty() && lines.back() == '\n')
                lines.pop_back();
            return lines;
        }
    };

    QuietDialogs quietDialogs;
    Dialogs* current = &quietDialogs;

} // namespace

Dialogs& CurrentDialogs() { return *current; }

void SetDialogs(Dialogs* dialogs) { current = dialogs ? dialogs : &quietDialogs; }

} // namespace nd
