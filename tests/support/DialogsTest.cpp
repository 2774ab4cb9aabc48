// The dialogs' quiet stand-in, which answers for the program when no window is there.
#include "support/Dialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace nd {
namespace {

    TEST(QuietDialogs, anErrorGoesToStandardErrorWithOneNewlinePerLineBreakAndNoControlByte)
    {
        struct Case {
            std::string text;
            std::string printed;
        };
        const Case cases[] = {
            { "Action: Start\r\rError: Busy", "Caption: Action: Start\nError: Busy\n" },
            { "one\r\ntwo\rthree\n", "Caption: one\ntwo\nthree\n" },
            { "\rplain", "Caption: plain\n" },
            // A file name from a sheet: escaped, and whole past a zero byte.
            { std::string("\x1b]0;x\a.wav\0.wav: not found", 26),
                "Caption: \\x1b]0;x\\x07.wav\\x00.wav: not found\n" },
        };
        for (const Case& c : cases) {
            testing::internal::CaptureStderr();
            CurrentDialogs().ShowError(c.text, "Caption", 0);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed)
                << testing::PrintToString(c.text);
        }
    }

    TEST(QuietDialogs, aQuestionIsCancelledSoNothingHappensUnasked)
    {
        EXPECT_EQ(CurrentDialogs().AskQuestion("Overwrite?", "Save", 0), kAnswerCancel);
    }

} // namespace
} // namespace nd
