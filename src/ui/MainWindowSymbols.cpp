// The window's changes of the symbol file: a code's image set or cleared from the Maps legend,
// written into the file at once, undone and redone in one order with the game's edits.
#include <filesystem>
#include <system_error>

#include "base/FileSystem.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"

namespace gf {

void MainWindow::recordStep(std::optional<CodeImageKeyEdit> step) {
    steps_.resize(stepsDone_);  // a new step drops the ones undone
    steps_.push_back(std::move(step));
    stepsDone_ = steps_.size();
}

std::string MainWindow::symbolFileToEdit() const {
    const std::string read = session().symbolFile();
    std::error_code ec;
    const bool exists = !read.empty() && std::filesystem::is_regular_file(toFsPath(read), ec);
    if (exists && isFileWritable(read)) return read;
    // An installed example, or no file yet: the user's own copy, where the look-up finds it first.
    const std::string own = symbolFilePath(paths_.writableDataFolder(), episode().number);
    if (exists && !std::filesystem::exists(toFsPath(own), ec)) {
        std::filesystem::create_directories(toFsPath(own).parent_path(), ec);
        std::filesystem::copy_file(toFsPath(read), toFsPath(own), ec);
        // The copy is the user's: writable whatever rights the installed file has.
        if (!ec) std::filesystem::permissions(toFsPath(own), std::filesystem::perms::owner_write,
                                              std::filesystem::perm_options::add, ec);
    }
    return own;
}

void MainWindow::reportSaveError(const std::string& title, const std::string& text) {
    MessageRequest request;
    request.title = title;
    request.text = text;
    request.icon = MessageIcon::Stop;
    services_->showMessage(this, request);
}

void MainWindow::setCodeImage(int plane, int code, const std::optional<CodeImage>& image) {
    bool saveFailed = false;
    const IniSaveErrorReporter reporter = [this, &saveFailed](const std::string& title, const std::string& text) {
        saveFailed = true;
        reportSaveError(title, text);
    };
    const CodeImageKeyEdit edit = gf::setCodeImage(symbolFileToEdit(), plane, code, image, reporter);
    if (saveFailed || edit.before == edit.after) return;
    session_.rereadSymbols();
    recordStep(edit);
    showEdited();
}

void MainWindow::applySymbolStep(const CodeImageKeyEdit& step, bool forward) {
    applyCodeImageKeyEdit(step, forward, [this](const std::string& title, const std::string& text) {
        reportSaveError(title, text);
    });
    session_.rereadSymbols();
}

}  // namespace gf
