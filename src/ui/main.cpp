// The Gloamfell Extractor program: the main window, started up before it is first shown.
#include <QApplication>

#include "gamedata/ProgramContext.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    gf::InitProgramContext(argc > 0 ? argv[0] : nullptr);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(gf::Program().Title));
    gf::MainWindow window;
    // The first folder browser and any error of the first open appear before the window does.
    window.runCommand([&window] { window.startUp(); });
    window.show();
    return QApplication::exec();
}
