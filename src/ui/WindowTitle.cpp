// The main window's title.
#include "ui/WindowTitle.h"

#include "base/TextExcerpt.h"

namespace gf {

// An empty folder leaves the whole second part out, so the default arguments give the caption and
// version alone and episode is ignored.
QString windowTitle(const AppInfo& app, const std::string& folder, int episode) {
    QString title = QString::fromStdString(app.title + " - " + app.versionText());
    if (!folder.empty())
        title += QStringLiteral(" \u2014 %1, episode %2").arg(QString::fromStdString(pathExcerpt(folder))).arg(episode);
    return title;
}

}  // namespace gf
