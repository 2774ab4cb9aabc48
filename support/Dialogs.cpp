#include "support/Dialogs.h"

#include <cstdio>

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
            std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        }
    };

    QuietDialogs quietDialogs;
    Dialogs* current = &quietDialogs;

} // namespace

Dialogs& CurrentDialogs() { return *current; }

void SetDialogs(Dialogs* dialogs) { current = dialogs ? dialogs : &quietDialogs; }

} // namespace nd
