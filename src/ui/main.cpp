// The Gloamfell Extractor program: the main window, started up before it is first shown.
#include <QApplication>

#include "gamedata/AppInfo.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    const gf::AppInfo app = gf::appInfoFromExecutable(argc > 0 ? argv[0] : nullptr);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(app.title));
    gf::MainWindow window(app);
    // The first folder browser and any error of the first open appear before the window does.
    window.runCommand([&window] { window.startUp(); });
    window.show();
    return QApplication::exec();
}
