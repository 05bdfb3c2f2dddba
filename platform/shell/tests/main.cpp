#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>

// Icons need the application's GUI, on the offscreen platform even when the tests are only
// listed; type names are checked in English.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
