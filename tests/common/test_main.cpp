// Test main: every test case runs with a fresh Globals object and the
// program's own pieces bound to the interfaces of the lower folders, in its
// own scratch installation folder, with questions to the user answered by
// their defaults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "app/all_state.h"
#include "app/bindings.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/dialogs.h"
#include "platform/window/qt_kit.h"
#include "platform/window_kit.h"

namespace kest::test {
void setScratchDir(const std::filesystem::path& p);
}

namespace {
namespace fs = std::filesystem;

class FreshState : public ::testing::EmptyTestEventListener {
    fs::path dir_;
    void OnTestStart(const ::testing::TestInfo& info) override {
        std::string name = std::string("kest-") + std::to_string(::getpid()) + "-" + info.test_suite_name() +
                           "-" + info.name();
        for (auto& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / name;
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        kest::core::setInstallRoot(dir_);
        kest::test::setScratchDir(dir_);
        kest::app::resetGlobals();
        kest::app::bindInterfaces();
        kest::test::clearPlatformFakes();  // the program's own input and time
        kest::core::openLog();
        kest::platform::setInteractive(false);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        kest::core::closeLog();
        std::error_code ec;
        if (!std::getenv("KEST_KEEP_SCRATCH")) fs::remove_all(dir_, ec);
    }
};
}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform, unless KEST_TEST_PLATFORM names another (the
    // window tests also run on a virtual X display: "xcb" under xvfb-run).
    const QByteArray platform = qgetenv("KEST_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QApplication app(argc, argv);
    // The window kit is linked into the tests, not loaded from its library.
    kest::platform::bindWindowKit(*kestovarn_window_kit());
    kest::platform::qt::applyProgramLook();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return RUN_ALL_TESTS();
}
