// The desktop id, the icon with its built-in fallback, and the About box text.
#include "ui/ProgramIdentity.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

// The build gives the one desktop id that the desktop entry, icon and metadata are named by.
#ifndef GLOAMFELL_APP_ID
#error "GLOAMFELL_APP_ID must name the desktop id"
#endif

namespace gf {

const char* const kDesktopId = GLOAMFELL_APP_ID;

namespace {

// The sizes drawn into the program's resources, as in the icon theme.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

std::string resourceText(const char* name) {
    QFile file(QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// The files are wrapped for a terminal; the details box wraps them itself. Lines of a paragraph
// are joined, except in tables and headings, whose lines stand alone.
std::string unwrapParagraphs(const std::string& text) {
    std::string result;
    size_t start = 0;
    bool joinNext = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const bool standsAlone = line.empty() || line[0] == '|' || line[0] == '#';
        if (!result.empty()) result += joinNext && !standsAlone ? " " : "\n";
        result += line;
        joinNext = !standsAlone;
        start = end + 1;
    }
    return result;
}

}  // namespace

QIcon programIcon() {
    QIcon builtIn;
    for (int size : kIconSizes) builtIn.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(QString::fromUtf8(kDesktopId), builtIn);
}

MessageRequest aboutMessage(const AppInfo& app) {
    MessageRequest request;
    request.title = "About " + app.title;
    request.text = app.title + " " + app.versionText() +
                   "\r\n\r\nShows and exports the maps, images and sounds of the data folder of Gloamfell."
                   "\r\n\r\nReleased under the MIT licence. Built with Qt " QT_VERSION_STR ", running on Qt " +
                   std::string(qVersion()) +
                   "; the libraries it uses keep their own licences (Show Details).";
    request.icon = MessageIcon::Program;
    request.details = unwrapParagraphs(resourceText(":/about/LICENSE")) + "\n\n" +
                      unwrapParagraphs(resourceText(":/about/THIRD-PARTY.md"));
    return request;
}

}  // namespace gf
