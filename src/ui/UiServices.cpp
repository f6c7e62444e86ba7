// The real user-interface services on Qt.
#include "ui/UiServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "ui/modBrowseForFolder.h"
#include "ui/modCommonDialog.h"

namespace gf {

namespace {

class QtUiServices : public UiServices {
public:
    void ShowMessage(QWidget* owner, const MessageRequest& request) override {
        const QMessageBox::Icon icon =
            request.Icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon;
        // The texts use CR LF line breaks; a Qt label wants a bare LF.
        QString text = QString::fromStdString(request.Text);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QMessageBox box(icon, QString::fromStdString(request.Title), text, QMessageBox::Ok, owner);
        box.exec();
    }

    std::string ShowSave(QWidget* owner, const std::string& filter, const std::string& title,
                         const std::string& initialDir, const std::string& defaultExt,
                         const std::string& fileName, int32_t& filterIndex) override {
        return gf::ShowSave(owner, filter, title, initialDir, defaultExt, fileName, filterIndex);
    }

    std::string BrowseForFolder(const std::string& startFolder, QWidget* owner,
                                const std::string& title, bool newStyle) override {
        return gf::BrowseForFolder(startFolder, owner, title, newStyle);
    }

    void SetBusyPointer() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void RestorePointer() override { QApplication::restoreOverrideCursor(); }
    void ProcessPendingEvents() override { QCoreApplication::processEvents(); }
};

}  // namespace

std::unique_ptr<UiServices> MakeQtUiServices() { return std::make_unique<QtUiServices>(); }

}  // namespace gf
