// Every widget test runs inside one QApplication on the offscreen platform (unless the caller
// chose a platform, e.g. xvfb), so the suite needs no display.
#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

namespace {

class OffscreenApplication : public testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "widget_tests";
    char* argv_[2] = { name_, nullptr };
    std::unique_ptr<QApplication> app_;
};

const testing::Environment* const offscreenApplication
    = testing::AddGlobalTestEnvironment(new OffscreenApplication);

} // namespace
