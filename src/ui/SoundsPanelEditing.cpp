// The Sounds panel's edits: an entry given a sound file of its kind, or an empty entry filled.
// Each is one step of the window's history, and the new sound plays at once.
#include "ui/SoundsPanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include "base/FileBytes.h"
#include "base/RuntimeError.h"
#include "gamedata/SoundArchive.h"
#include "modding/ItemImport.h"
#include "modding/ModLayout.h"
#include "session/SessionEdits.h"
#include "ui/UiServices.h"

namespace gf {

namespace {

// Puts a sound file into one of the game's sound entries, either the one selected in the list or
// one picked among those still empty. Both menu commands run through host_.runCommand and end in
// fillEntry, which asks for the file, reads it, has gf::replaceSound turn it into an edit of the
// session and passes the outcome to host_.applyEdit. Only then is the entry selected, its sound
// played and the status text shown. Cancelling a dialog returns before the session is edited.
constexpr const char* kSoundFilter =
    "Sounds (*.voc *.wav *.mid *.ibk);;Creative Voice Files (*.voc);;Wave Files (*.wav);;MIDI Files (*.mid);;"
    "Instrument Banks (*.ibk);;All Files (*)";
constexpr const char* kReplaceSoundTitle = "Replace Sound";
constexpr const char* kAddSoundTitle = "Add Sound";
const FileLimit kSoundFileLimit = {kMaxItemFileBytes, "a sound file for an entry of the game"};

}  // namespace

void SoundsPanel::buildEditCommands(QBoxLayout* row) {
    editButton_ = new QToolButton(this);
    editButton_->setObjectName(QStringLiteral("soundEditButton"));
    editButton_->setText(QStringLiteral("Edit"));
    editButton_->setToolTip(QStringLiteral("Replace the selected sound, or fill an empty entry"));
    editButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(editButton_);
    // The slot outlives this call, so it copies this and the member pointer; a reference to
    // command would dangle once add returns. Only add itself, used here and nowhere else, may
    // capture by reference.
    const auto add = [&](QAction*& action, const char* caption, const char* name, void (SoundsPanel::*command)()) {
        action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromUtf8(name));
        connect(action, &QAction::triggered, this,
                [this, command] { host_.runCommand([this, command] { (this->*command)(); }); });
    };
    add(replaceSoundAction_, "&Replace Sound...", "replaceSound", &SoundsPanel::replaceSound);
    add(addSoundAction_, "&Add Sound...", "addSound", &SoundsPanel::addSound);
    editButton_->setMenu(menu);
    row->addWidget(editButton_);
    soundList_.widget()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The list's context menu shares the QAction objects of the button's menu, so enabling or
    // disabling one shows in both places.
    soundList_.widget()->addActions(menu->actions());
}

void SoundsPanel::replaceSound() {
    const int32_t entry = selectedEntry();
    fillEntry(entry, kReplaceSoundTitle);
}

void SoundsPanel::addSound() {
    const SoundDirectory& sounds = host_.game().sounds;
    ChoiceRequest request{kAddSoundTitle, "The empty entry the new sound goes into:", {}, 0};
    // Runs in step with request.choices, because the dialog answers with an index and not an entry
    // number. If entries 0 and 2 are in use, the choices begin "Entry 1", "Entry 3", and answer 1
    // stands for empty[1], entry 3.
    std::vector<int32_t> empty;
    for (int32_t e = 0; e < kSoundEntryCount; ++e) {
        if (soundEntryPresent(sounds[static_cast<size_t>(e)])) continue;
        empty.push_back(e);
        request.choices.push_back("Entry " + std::to_string(e));
    }
    if (empty.empty())
        throw RuntimeError(ErrorKind::BadValue, std::string(kSoundFile) + " has no empty entry: all " +
                                                    std::to_string(kSoundEntryCount) + " are in use.");
    const std::optional<int> chosen = host_.services().askChoice(this, request);
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(empty.size())) return;
    fillEntry(empty[static_cast<size_t>(*chosen)], kAddSoundTitle);
}

void SoundsPanel::fillEntry(int32_t entry, const char* title) {
    const std::string start = soundFolder_.empty() ? host_.exportStartFolder() : soundFolder_;
    const std::string path = host_.services().askOpenFileName(this, kSoundFilter, title, start);
    if (path.empty()) return;
    // Remembered before the file is read, so the next dialog opens here even if this file turns
    // out to be unusable.
    soundFolder_ = toFsPath(path).parent_path().u8string();
    const Bytes file = readFileBytes(path, kSoundFileLimit);
    // The gf:: is needed: inside the class the bare name finds the member replaceSound, which
    // takes no arguments.
    const EditOutcome outcome = gf::replaceSound(editedGameOf(host_.session()), entry, file, path);
    host_.applyEdit(outcome.text, outcome.edits);
    selectEntry(entry);
    // The new sound is heard at once; what is said of the file stays beside it.
    if (selectedEntry() == entry) playSelected();
    std::string status = outcome.text;
    for (const std::string& warning : outcome.warnings) status += " \u2014 " + warning;
    host_.showStatus(status);
}

}  // namespace gf
