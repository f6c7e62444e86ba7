// The Sounds panel: the list of the sound archive's entries, playing them, their details and waveform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "audio/InstrumentBank.h"
#include "gamedata/ListItem.h"
#include "ui/AudioOutput.h"
#include "ui/ItemList.h"
#include "ui/Panel.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace gf {

class WaveformView;

class SoundsPanel : public Panel {
    Q_OBJECT
public:
    // audio: where sounds are played; it must outlive the panel or be let go with detachAudio().
    SoundsPanel(PanelHost& host, AudioOutput& audio, QWidget* parent);

    ItemList& soundList() { return soundList_; }
    const ItemList& soundList() const { return soundList_; }
    QPushButton* playButton() const { return playButton_; }
    QPushButton* stopButton() const { return stopButton_; }
    QLabel* statusLabel() const { return status_; }
    QTableWidget* detailsTable() const { return details_; }
    WaveformView* waveform() const { return waveform_; }

    // Lists the sounds of a newly read sound archive and selects the first; stops what plays.
    void listSounds(const ListItems& sounds);
    // The sound archive's entry number of the selected sound; error 9 when none is selected.
    int32_t selectedEntry() const;
    void clear() override;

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

    // Stops and lets go of the output, which may then go before the panel.
    void detachAudio();

private:
    void showDetails();
    void showStatus(const std::string& text);
    void updateButtons();
    // The bank songs play with, read once per sound archive.
    const InstrumentBank& songBank();

    AudioOutput* audio_;
    ItemList soundList_;
    QPushButton* playButton_;
    QPushButton* stopButton_;
    QLabel* status_;
    QTableWidget* details_;
    QLabel* waveformLabel_;
    WaveformView* waveform_;
    std::optional<InstrumentBank> songBank_;
    int32_t playingEntry_ = -1;
};

}  // namespace gf
