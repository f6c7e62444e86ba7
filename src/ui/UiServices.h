// The window's ways of talking to the user: message boxes, the two dialogs, the busy pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace gf {

enum class MessageIcon { None, Stop };
enum class MessageButtons { Ok };

struct MessageRequest {
    std::string Title;
    std::string Text;
    MessageIcon Icon = MessageIcon::None;
    MessageButtons Buttons = MessageButtons::Ok;
};

// Everything modal or application-wide the window needs, behind one interface so that the
// window can be driven without a modal window ever waiting for a person.
class UiServices {
public:
    virtual ~UiServices() = default;

    virtual void ShowMessage(QWidget* owner, const MessageRequest& request) = 0;

    // See modCommonDialog.h and modBrowseForFolder.h; "" means cancelled.
    virtual std::string ShowSave(QWidget* owner, const std::string& filter, const std::string& title,
                                 const std::string& initialDir, const std::string& defaultExt,
                                 const std::string& fileName, int32_t& filterIndex) = 0;
    virtual std::string BrowseForFolder(const std::string& startFolder, QWidget* owner,
                                        const std::string& title, bool newStyle) = 0;

    // The application-wide busy pointer; every SetBusyPointer is matched by one RestorePointer.
    virtual void SetBusyPointer() = 0;
    virtual void RestorePointer() = 0;

    // Lets the toolkit run the events that are waiting, once.
    virtual void ProcessPendingEvents() = 0;
};

// The real ones: QMessageBox, QFileDialog, the override cursor, QCoreApplication::processEvents.
std::unique_ptr<UiServices> MakeQtUiServices();

// Shows the busy pointer for its lifetime; Restore() ends it early. Never leaves it on.
class BusyPointer {
public:
    explicit BusyPointer(UiServices& services) : services_(services) { services_.SetBusyPointer(); }
    ~BusyPointer() { Restore(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    void Restore() {
        if (!on_) return;
        on_ = false;
        services_.RestorePointer();
    }

private:
    UiServices& services_;
    bool on_ = true;
};

}  // namespace gf
