// The Sounds panel: the list of the sound archive's entries, playing them, their details and waveform.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "audio/InstrumentBank.h"
#include "gamedata/ListItem.h"
#include "ui/AudioOutput.h"
#include "ui/ItemList.h"
#include "ui/Panel.h"

class QAction;
class QBoxLayout;
class QLabel;
class QToolButton;
class QPushButton;
class QSlider;
class QTableWidget;
class QTimer;

namespace gf {

class SongWaveform;
class WaveformView;

class SoundsPanel : public Panel {
    Q_OBJECT
public:
    // audio: where sounds are played; it must outlive the panel or be let go with detachAudio().
    SoundsPanel(PanelHost& host, AudioOutput& audio, QWidget* parent);
    ~SoundsPanel() override;

    ItemList& soundList() { return soundList_; }
    const ItemList& soundList() const { return soundList_; }
    QPushButton* playButton() const { return playButton_; }
    QPushButton* stopButton() const { return stopButton_; }
    QLabel* statusLabel() const { return status_; }
    // The playing position: "elapsed / duration", and a slider in milliseconds that moves it.
    QLabel* elapsedLabel() const { return elapsed_; }
    QSlider* positionSlider() const { return position_; }
    QTableWidget* detailsTable() const { return details_; }
    WaveformView* waveform() const { return waveform_; }

    // Lists the sounds of a newly read sound archive and selects the first; stops what plays.
    void listSounds(const ListItems& sounds);
    // The sound archive's entry number of the selected sound; error 9 when none is selected.
    int32_t selectedEntry() const;
    void clear() override;
    // After an edit, an undo or a redo that changed the sounds: the list read again (what plays
    // stops), the entry on show kept while it is listed, else the nearest before it.
    void showEdits() override;
    // Selects the listed entry, or the nearest listed before it.
    void selectEntry(int32_t entry);

    // File > Export: the selected image as a bitmap or PNG, or the selected entry as stored or as
    // a wave file; File > Export All: every file of the panel, after a question of the form.
    bool canExport() const override { return true; }
    void exportSelected() override;
    bool canExportAll() const override { return true; }
    ExportWork exportAllInto(const std::string& folder) override;

    // Plays the selected sound, stopping the one before. An instrument bank, which makes no sound,
    // and a missing sound device are told in the status line; bad bytes are an error naming the
    // entry, raised to the command that plays.
    void playSelected();
    void stopPlaying();
    // Space: stops what plays, or plays the selected sound.
    void togglePlaying();
    // The entry playing now, or -1.
    int32_t playingEntry() const { return playingEntry_; }

    // Replace Sound...: a VOC, WAV (turned into a voice as pack turns one), MID or IBK file of the
    // selected entry's kind in its place; Add Sound...: an empty entry chosen from a list, then its
    // file. Each is one step of the history, and the new sound plays at once.
    void replaceSound();
    void addSound();
    QToolButton* editButton() const { return editButton_; }
    QAction* replaceSoundAction() const { return replaceSoundAction_; }
    QAction* addSoundAction() const { return addSoundAction_; }

    // Stops and lets go of the output, which may then go before the panel.
    void detachAudio();

    // Shows where the playing sound is (elapsed time, slider, the line on the waveform) and the
    // song waveform's columns done so far; a timer calls it ten times a second.
    void refreshProgress();
    // Moves the playing sound to seconds from its start.
    void seekTo(double seconds);
    // The song waveform's worker is done (or there is none).
    bool waveformFinished() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDetails();
    void buildEditCommands(QBoxLayout* row);
    // Asks for a sound file and puts it into entry, as one step; then plays it.
    void fillEntry(int32_t entry, const char* title);
    void showStatus(const std::string& text);
    void updateButtons();
    void showSongWaveform(const Bytes& bytes, const std::string& name);
    // The bank songs play with and which entry it is, read once per sound archive.
    const SongBankChoice& songBank();

    AudioOutput* audio_;
    ItemList soundList_;
    QPushButton* playButton_;
    QPushButton* stopButton_;
    QLabel* status_;
    QLabel* elapsed_;
    QSlider* position_;
    QTimer* progressTimer_;
    QTableWidget* details_;
    QLabel* waveformLabel_;
    WaveformView* waveform_;
    std::optional<SongBankChoice> songBank_;
    // The sound edits the list was read with: an edit that leaves them reads nothing again.
    std::map<int32_t, std::shared_ptr<const Bytes>> shownSoundEdits_;
    QToolButton* editButton_ = nullptr;
    QAction* replaceSoundAction_ = nullptr;
    QAction* addSoundAction_ = nullptr;
    std::string soundFolder_;  // where the last sound file came from
    int32_t playingEntry_ = -1;
    double playingSeconds_ = 0;  // the playing sound's duration, as its details give it
    double soundingSeconds_ = 0; // and with the release a song rings out after it, as drawn
    std::unique_ptr<SongWaveform> songWaveform_;
};

}  // namespace gf
