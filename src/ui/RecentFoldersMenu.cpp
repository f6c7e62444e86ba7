// The Open Recent submenu of the File menu.
#include "ui/RecentFoldersMenu.h"

#include <QAction>
#include <QMenu>

#include "base/TextExcerpt.h"

namespace gf {

namespace {

constexpr const char* kOpenRecentMenu = "Open &Recent";

}  // namespace

RecentFoldersMenu::RecentFoldersMenu(QMenu* menu, std::function<void(const std::string&)> open)
    : QObject(menu), menu_(menu->addMenu(QString::fromUtf8(kOpenRecentMenu))), open_(std::move(open)) {
    menu_->setObjectName(QStringLiteral("openRecentMenu"));
    setFolders({});
}

void RecentFoldersMenu::setFolders(const std::vector<std::string>& folders) {
    menu_->clear();
    for (size_t i = 0; i < folders.size(); ++i) {
        // The number is the access key; an "&" in a folder's name is shown, not taken as one.
        QString caption = QString::fromStdString(pathExcerpt(folders[i]));
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        const std::string folder = folders[i];
        connect(action, &QAction::triggered, this, [this, folder] { open_(folder); });
    }
    menu_->setEnabled(!folders.empty());
}

}  // namespace gf
