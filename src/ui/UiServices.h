// The window's ways of talking to the user: message boxes, the two dialogs, the busy pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/Export.h"
#include "export/ExportAll.h"
#include "image/Image.h"
#include "ui/CodeImageDialog.h"

class QWidget;

namespace gf {

enum class MessageIcon { None, Stop, Program };  // Program: the window's own icon
enum class MessageButtons { Ok };

struct MessageRequest {
    std::string title;
    std::string text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    std::string details;  // longer text the user may unfold; none when empty
};

// What Edit > Replace Codes asks: a code of one plane replaced by another, in the map on show or
// in every map of the episode. The codes are as the user typed them.
struct ReplaceCodesChoice {
    int plane = 0;
    std::string from;
    std::string to;
    bool everyMap = false;
};
// What the dialog shows below the choice as the user changes it: the cells it will change ("37
// cells will change."), or why it cannot run; OK is offered only for a choice that can.
struct ReplaceCodesPreview {
    bool runs = false;
    std::string text;
};
struct ReplaceCodesRequest {
    ReplaceCodesChoice start;   // what the dialog opens with
    std::string mapName;        // "Map 3": the map on show
    std::function<ReplaceCodesPreview(const ReplaceCodesChoice&)> preview;
};

// The answer to the question what becomes of edits not saved: save them first, let them go, or
// stay where the user was.
enum class UnsavedChoice { Save, Discard, Cancel };

// A picture about to take the place of another: both shown, with a text under them (what
// changed), for the user to accept or refuse.
struct PictureRequest {
    std::string title;
    std::string text;
    RgbImage before;  // empty when nothing is replaced (an image added)
    RgbImage after;
};

// A text to type (a few lines at most), with a label over it and the text it starts with.
struct TextRequest {
    std::string title;
    std::string label;
    std::string text;
};

// One of a list of choices, with a label over it and the one chosen at first.
struct ChoiceRequest {
    std::string title;
    std::string label;
    std::vector<std::string> choices;
    int current = 0;
};

// Export All's progress window for one run, shown while the object lives.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // done files of total written, fileName the last; false once the user has asked to stop.
    virtual bool update(size_t done, size_t total, const std::string& fileName) = 0;
    // Within the one file being made: seconds of sound written of total (a long song's rendering).
    virtual bool updateSeconds(uint64_t done, uint64_t total) = 0;
};

// Everything modal or application-wide the window needs, behind one interface so that the
// window can be driven without a modal window ever waiting for a person.
class UiServices {
public:
    virtual ~UiServices() = default;

    virtual void showMessage(QWidget* owner, const MessageRequest& request) = 0;

    // See SaveDialog.h and FolderDialog.h; "" means cancelled.
    virtual std::string askSaveFileName(QWidget* owner, const std::string& filter, const std::string& title,
                                        const std::string& initialDir, const std::string& defaultExt,
                                        const std::string& fileName, std::string& selectedFilter) = 0;
    virtual std::string askFolder(const std::string& startFolder, QWidget* owner, const std::string& title,
                                  bool allowNewFolders) = 0;

    // The application-wide busy pointer; every setBusyPointer is matched by one restorePointer.
    virtual void setBusyPointer() = 0;
    virtual void restorePointer() = 0;

    // Lets the window repaint what a closed dialog covered, before long work: runs the events that
    // are waiting, once.
    virtual void letWindowRepaint() = 0;

    // The format of Export All's images, asked after its folder; nothing when cancelled. The
    // default asks nothing and answers bitmaps.
    virtual std::optional<ImageFormat> askImageFormat(QWidget* owner);
    // How Export All of the Sounds panel writes the entries, asked after its folder: as stored or
    // as wave files; nothing when cancelled. The default asks nothing and answers as stored.
    virtual std::optional<SoundFileForm> askSoundFileForm(QWidget* owner);
    // Shows Export All's progress over owner; the default shows nothing and never stops a run.
    virtual std::unique_ptr<ProgressWindow> showProgress(QWidget* owner, const std::string& title, size_t total);
    // Edit > Replace Codes: the choice made, nothing when cancelled. The default asks nothing and
    // cancels.
    virtual std::optional<ReplaceCodesChoice> askReplaceCodes(QWidget* owner, const ReplaceCodesRequest& request);
    // A question with Yes and No buttons; true for Yes. The default answers No.
    virtual bool askYesNo(QWidget* owner, const MessageRequest& request);
    // Asks for a file to open, shown with filter's name filters; "" when cancelled. The default
    // cancels.
    virtual std::string askOpenFileName(QWidget* owner, const std::string& filter, const std::string& title,
                                        const std::string& initialDir);
    // The question of edits not saved, with Save, Discard and Cancel buttons. The default cancels.
    virtual UnsavedChoice askUnsavedEdits(QWidget* owner, const MessageRequest& request);
    // Shows a picture that would replace another; true when the user accepts it. The default refuses.
    virtual bool askAcceptPicture(QWidget* owner, const PictureRequest& request);
    // A text typed; nothing when cancelled (the default).
    virtual std::optional<std::string> askText(QWidget* owner, const TextRequest& request);
    // The index of a choice; nothing when cancelled (the default).
    virtual std::optional<int> askChoice(QWidget* owner, const ChoiceRequest& request);
    // The image a map code stands for, chosen from the thumbnails of the episode's groups (see
    // CodeImageDialog.h); nothing when cancelled. The default answers nothing.
    virtual std::optional<CodeImage> askCodeImage(QWidget* owner, const CodeImageRequest& request);
    // Ends the program at once, without joining its threads or running destructors: for a close
    // while a worker is stuck in the system, whose join would never return. The settings are
    // saved before. The default flushes the output streams and leaves with exit status 0.
    virtual void endProcess();
};

// The real ones: QMessageBox, QFileDialog, the override cursor, QCoreApplication::processEvents.
std::unique_ptr<UiServices> makeQtUiServices();

// Shows the busy pointer for its lifetime; restore() ends it early. Never leaves it on.
class BusyPointer {
public:
    explicit BusyPointer(UiServices& services) : services_(services) { services_.setBusyPointer(); }
    ~BusyPointer() { restore(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    void restore() {
        if (!on_) return;
        on_ = false;
        services_.restorePointer();
    }

private:
    UiServices& services_;
    bool on_ = true;
};

}  // namespace gf
