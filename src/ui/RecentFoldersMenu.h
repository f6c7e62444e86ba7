// RecentFoldersMenu: File > Open Recent, the last game folders opened, each a command that opens it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>

class QMenu;

namespace gf {

class RecentFoldersMenu : public QObject {
    Q_OBJECT
public:
    // Adds the submenu to menu; choosing a folder calls open with it.
    RecentFoldersMenu(QMenu* menu, std::function<void(const std::string& folder)> open);

    // Lists folders, newest first, as "&1 /games/gf" to "&5 …"; with none the submenu is disabled.
    void setFolders(const std::vector<std::string>& folders);

    QMenu* menu() const { return menu_; }

private:
    QMenu* menu_;
    std::function<void(const std::string&)> open_;
};

}  // namespace gf
