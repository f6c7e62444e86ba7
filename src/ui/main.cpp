// The Gloamfell Extractor program: the main window, started up before it is first shown.
#include <cstdlib>

#include <QApplication>
#include <QScreen>

#include <cstring>
#include <iostream>

#include "base/AppInfo.h"
#include "ui/MainWindow.h"
#include "ui/ProgramIdentity.h"

int main(int argc, char** argv) {
    const gf::AppInfo app = gf::appInfoFromExecutable(argc > 0 ? argv[0] : nullptr);
    // Answered before the toolkit starts, so that it works without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "gloamfell " << app.versionText() << '\n';
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(app.title));
    QApplication::setApplicationVersion(QString::fromStdString(app.versionText()));
    // The desktop matches the running window to its menu entry and icon by this id.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(gf::kDesktopId));
    QApplication::setWindowIcon(gf::programIcon());
    gf::MainWindow window(app);
    // Tests that drive the program from outside read what it shows from this file.
    if (const char* stateFile = std::getenv("GLOAMFELL_STATE_FILE")) window.setStateFile(stateFile);
    // The first folder browser and any error of the first open appear before the window does.
    window.runCommand([&window] { window.startUp(); });
    // At a large scale or on a small screen the size that shows the map whole may not fit.
    if (const QScreen* screen = window.screen()) window.fitIntoScreen(screen->availableGeometry());
    window.show();
    // The keys go to the window from the start, also after a folder browser or an error shown
    // before it, which took them.
    window.activateWindow();
    return QApplication::exec();
}
