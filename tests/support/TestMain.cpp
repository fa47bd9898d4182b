// Test entry: a Qt application for the label's platform, Korean by default.
#include <QApplication>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A listing run only prints test names, so it skips QApplication and needs no display.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;

    qputenv("LANG", "ko_KR.UTF-8");
    qputenv("LANGUAGE", "ko");
    // LC_ALL and LC_MESSAGES are cleared because either would take precedence over LANG.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    // Only the "x11" label uses the real xcb platform; every other label runs offscreen.
    const bool needsDisplay = std::strcmp(KIVO_TEST_LABEL, "x11") == 0;
    if (!needsDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        qputenv("QT_QPA_PLATFORM", "xcb");

    std::unique_ptr<QApplication> app;
    if (!listing)
        app = std::make_unique<QApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
