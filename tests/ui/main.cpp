// The test program of the window: Qt on the offscreen platform, then every test.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Offscreen noise that says nothing about the window under test.
    if (message.contains(QStringLiteral("propagateSizeHints"))) return;
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the QApplication exists; gtest_discover_tests runs this program without the
    // test environment, so the defaults must come from here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A folder that does not exist yet: Qt creates it with the permissions it wants. Every test
    // process makes its own, so it is removed again at the end rather than left in the temporary
    // folder.
    QByteArray ownRuntime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        ownRuntime =
            QDir::tempPath().toUtf8() + "/gloamfell-test-ui-runtime-" + QByteArray::number(QCoreApplication::applicationPid());
        qputenv("XDG_RUNTIME_DIR", ownRuntime);
    }
    qInstallMessageHandler(quietHandler);
    // The toolkit's own settings (the file dialogs keep their columns and folders there) in a
    // folder of this run: a run neither reads what an earlier one left nor writes the user's.
    const QTemporaryDir ownSettings(QDir::tempPath() + QStringLiteral("/gloamfell-test-ui-settings-XXXXXX"));
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, ownSettings.path());
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!ownRuntime.isEmpty()) QDir(QString::fromUtf8(ownRuntime)).removeRecursively();
    return result;
}
