// The Gloamfell Extractor program: the main window, started up before it is first shown.
#include <cstdlib>

#include <QApplication>

#include "gamedata/AppInfo.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    const gf::AppInfo app = gf::appInfoFromExecutable(argc > 0 ? argv[0] : nullptr);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(app.title));
    gf::MainWindow window(app);
    // Tests that drive the program from outside read what it shows from this file.
    if (const char* stateFile = std::getenv("GLOAMFELL_STATE_FILE")) window.setStateFile(stateFile);
    // The first folder browser and any error of the first open appear before the window does.
    window.runCommand([&window] { window.startUp(); });
    window.show();
    return QApplication::exec();
}
