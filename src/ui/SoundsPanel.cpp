// The Sounds panel's controls: the list, Play and Stop, the details table and the waveform.
#include "ui/SoundsPanel.h"

#include <algorithm>

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

#include "audio/SoundDetails.h"
#include "audio/SongWaveform.h"
#include "audio/SoundSource.h"
#include "audio/VoiceDecoder.h"
#include "export/Export.h"
#include "gamedata/SoundArchive.h"
#include "export/SoundWavExport.h"
#include "base/RuntimeError.h"
#include "ui/ElidedLabel.h"
#include "ui/WaveformView.h"

namespace gf {

namespace {

// The widths the columns open with: the list, and what is shown of the selected sound.
constexpr int kSoundListWidth = 89;
constexpr int kShownColumnWidth = 751;
// The details table opens with room for a voice's seven rows; in a small window it keeps
// room for three and scrolls.
constexpr int kDetailsHeight = 233;
constexpr int kDetailsSmallestHeight = 90;
// Under it the waveform keeps a strip of its own.
constexpr int kSmallestWaveformHeight = 40;

// A table that asks for the height it opens with, and can be made lower.
class DetailsTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    QSize sizeHint() const override { return {QTableWidget::sizeHint().width(), kDetailsHeight}; }
};

QPushButton* makeButton(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    // Reached with Tab like every control; Space still plays and stops from anywhere in the panel.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A slider style whose left button sets the value where it is pressed, and drags from there.
class JumpingSliderStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Page Up and Page Down move the sound by a tenth of it, a second at least.
int pageStepMs(double seconds) { return std::max(1000, static_cast<int>(std::lround(seconds * 100))); }

}  // namespace

SoundsPanel::SoundsPanel(PanelHost& host, AudioOutput& audio, QWidget* parent)
    : Panel(layout::kPanelCaptions[layout::kSoundsPanel], host, parent),
      audio_(&audio),
      soundList_(this),
      playButton_(makeButton("&Play", "playButton", this)),
      stopButton_(makeButton("S&top", "stopButton", this)),
      status_(new ElidedLabel),
      elapsed_(new QLabel),
      position_(new QSlider(Qt::Horizontal)),
      progressTimer_(new QTimer(this)),
      details_(new DetailsTable(0, 2, this)),
      waveformLabel_(new QLabel(QStringLiteral("Waveform"), this)),
      waveform_(new WaveformView(this)) {
    soundList_.widget()->setObjectName(QStringLiteral("soundList"));
    status_->setObjectName(QStringLiteral("soundStatus"));
    details_->setObjectName(QStringLiteral("soundDetails"));
    waveform_->setObjectName(QStringLiteral("waveform"));
    // The list opens wide enough for the longest name an entry of the archive can have.
    addColumn(soundList_.widget(), kSoundListWidth, false);
    int listWidth = kSoundListWidth;
    for (const SoundKindInfo& kind : kSoundKinds)
        listWidth = std::max(listWidth, soundList_.widthFor(QString::fromUtf8(kind.listText) +
                                                            QString::number(kSoundEntryCount - 1)));
    setOpeningWidth(0, listWidth);
    // Right of the list: Play and Stop with what plays, the details, and the waveform, which
    // takes what a larger window gains.
    QBoxLayout* shown = addStackColumn(kShownColumnWidth - (listWidth - kSoundListWidth), true);
    auto* playRow = new QHBoxLayout;
    shown->addLayout(playRow);
    playRow->addWidget(playButton_);
    playRow->addWidget(stopButton_);
    playRow->addSpacing(4);
    playRow->addWidget(status_, 1);
    // Beside what plays: the elapsed time and the slider that moves the playing position.
    playRow->addWidget(elapsed_);
    playRow->addWidget(position_, 1);
    buildEditCommands(playRow);
    elapsed_->setObjectName(QStringLiteral("elapsedTime"));
    position_->setObjectName(QStringLiteral("positionSlider"));
    position_->setEnabled(false);
    // A click in the groove puts the sound there, rather than a page step towards it.
    auto* jumping = new JumpingSliderStyle;  // over the application's style, which it does not own
    jumping->setParent(position_);
    position_->setStyle(jumping);
    // The style draws a disabled slider's handle from the same button colour as an enabled one, so
    // an idle slider looked usable: its handle is greyed here, plainly not in use.
    QPalette sliderColours = position_->palette();
    sliderColours.setColor(QPalette::Disabled, QPalette::Button,
                           sliderColours.color(QPalette::Disabled, QPalette::Window).darker(125));
    position_->setPalette(sliderColours);
    waveformLabel_->setObjectName(QStringLiteral("waveformLabel"));
    shown->addWidget(details_);
    details_->setMinimumHeight(kDetailsSmallestHeight);
    shown->addWidget(waveformLabel_);
    shown->addWidget(waveform_, 1);
    waveform_->setMinimumHeight(kSmallestWaveformHeight);
    details_->horizontalHeader()->hide();
    details_->verticalHeader()->hide();
    details_->horizontalHeader()->setStretchLastSection(true);
    details_->setColumnWidth(0, kShownColumnWidth / 3);
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    details_->setSelectionMode(QAbstractItemView::NoSelection);
    // Reached with Tab, so that a long list of instruments can be scrolled with the keys.
    details_->setFocusPolicy(Qt::StrongFocus);
    details_->verticalHeader()->setDefaultSectionSize(details_->fontMetrics().height() + 4);
    // Rows wrap to the value column's width: sized again whenever the table's width changes, the
    // first time when the panel is first shown, since the first entry is described while it is narrow.
    details_->viewport()->installEventFilter(this);

    // Choosing a sound shows what it is; File > Export saves the chosen one.
    onSelect(soundList_, [this] { showDetails(); });
    auto run = [this](void (SoundsPanel::*command)()) {
        return [this, command] { host_.runCommand([this, command] { (this->*command)(); }); };
    };
    connect(playButton_, &QPushButton::clicked, this, run(&SoundsPanel::playSelected));
    connect(stopButton_, &QPushButton::clicked, this, run(&SoundsPanel::stopPlaying));
    // Enter or a double click on an entry plays it.
    connect(soundList_.widget(), &QListWidget::activated, this, run(&SoundsPanel::playSelected));
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    space->setContext(Qt::WidgetWithChildrenShortcut);
    connect(space, &QShortcut::activated, this, run(&SoundsPanel::togglePlaying));

    // A drag moves the sound when the slider is let go; a click on its groove or a key at once.
    connect(position_, &QSlider::sliderReleased, this, [this] { seekTo(position_->value() / 1000.0); });
    connect(position_, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove) seekTo(position_->sliderPosition() / 1000.0);
    });
    connect(position_, &QSlider::sliderMoved, this, [this](int ms) {
        elapsed_->setText(QString::fromStdString(durationText(ms / 1000.0) + " / " + durationText(playingSeconds_)));
    });
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, [this] { refreshProgress(); });

    audio_->onFinished = [this] {
        playingEntry_ = -1;
        showStatus("");
        updateButtons();
        refreshProgress();
    };
    showStatus(audio_->unavailableReason());
    updateButtons();
}

SoundsPanel::~SoundsPanel() = default;

void SoundsPanel::listSounds(const ListItems& sounds) {
    stopPlaying();
    // Another archive may hold another bank.
    songBank_.reset();
    shownSoundEdits_ = host_.session().edits().sounds;
    soundList_.setItems(sounds);
    if (!sounds.empty()) soundList_.select(0);
}

int32_t SoundsPanel::selectedEntry() const { return soundList_.selectedData(); }

void SoundsPanel::showEdits() {
    const Session& session = host_.session();
    if (!session.isOpen() || session.edits().sounds == shownSoundEdits_) return;
    const int32_t entry = soundList_.selectedIndex() >= 0 ? selectedEntry() : -1;
    listSounds(soundItems(host_.game().sounds));
    selectEntry(entry);
}

void SoundsPanel::selectEntry(int32_t entry) {
    const ListItems items = soundList_.items();
    // The entry itself, else the nearest listed before it.
    int row = items.empty() ? -1 : 0;
    for (size_t i = 0; i < items.size() && items[i].data <= entry; ++i) row = static_cast<int>(i);
    if (row >= 0 && row != soundList_.selectedIndex()) soundList_.select(row);
}

void SoundsPanel::clear() {
    stopPlaying();
    songBank_.reset();
    soundList_.clear();
    details_->setRowCount(0);
    songWaveform_.reset();
    waveform_->clearSound();
}

const SongBankChoice& SoundsPanel::songBank() {
    if (!songBank_) songBank_ = readSongBankChoice(host_.game());
    return *songBank_;
}

void SoundsPanel::playSelected() {
    const int32_t entry = selectedEntry();
    const Game& game = host_.game();
    const SoundKind kind = game.sounds[static_cast<size_t>(entry)].kind;
    const std::string name = soundEntryName(game, entry);
    if (kind == SoundKind::InstrumentBank) {
        showStatus(name + " is the instrument bank: it makes no sound itself, the songs play with it.");
        return;
    }
    const std::string unavailable = audio_->unavailableReason();
    if (!unavailable.empty()) {
        showStatus(unavailable);
        return;
    }
    // What played before stops first, also when this one turns out to be unplayable.
    stopPlaying();
    const Bytes bytes = readSoundEntry(game, entry);
    std::unique_ptr<SoundSource> source =
        entrySoundSource(kind, bytes, name, kind == SoundKind::Midi ? songBank().bank : InstrumentBank{});
    // A song's source rings out a moment past its end; the duration shown is the song's own.
    const double tail = kind == SoundKind::Midi ? SongRenderer::kTailSeconds : 0.0;
    soundingSeconds_ = static_cast<double>(source->totalFrames()) / source->sampleRate();
    const double seconds = std::max(0.0, soundingSeconds_ - tail);
    audio_->play(std::move(source));
    playingEntry_ = entry;
    playingSeconds_ = seconds;
    showStatus("Playing " + name + " (" + durationText(seconds) + ")");
    updateButtons();
    refreshProgress();
}

void SoundsPanel::seekTo(double seconds) {
    if (!audio_ || !audio_->isPlaying()) return;
    audio_->seek(std::clamp(seconds, 0.0, playingSeconds_));
    refreshProgress();
}

void SoundsPanel::refreshProgress() {
    const bool playing = audio_ && audio_->isPlaying();
    const double position = playing ? audio_->positionSeconds() : 0.0;
    const double at = std::min(position, playingSeconds_);
    elapsed_->setText(playing ? QString::fromStdString(durationText(at) + " / " + durationText(playingSeconds_))
                              : QString());
    position_->setEnabled(playing);
    if (!position_->isSliderDown()) {
        position_->setRange(0, static_cast<int>(std::lround(playingSeconds_ * 1000)));
        position_->setPageStep(pageStepMs(playingSeconds_));
        position_->setValue(static_cast<int>(std::lround(at * 1000)));
    }
    // The line is drawn on the waveform of the sound that plays, when that one is shown.
    const bool shown = playing && soundList_.selectedIndex() >= 0 && playingEntry_ == selectedEntry();
    // The waveform spans all the sound makes, a song's release included.
    waveform_->setPlayhead(shown && soundingSeconds_ > 0 ? std::min(1.0, position / soundingSeconds_) : -1.0);
    if (songWaveform_) {
        waveform_->setColumns(songWaveform_->doneColumns(), songWaveform_->columns());
        if (songWaveform_->finished()) {
            songWaveform_.reset();
            waveformLabel_->setText(QStringLiteral("Waveform"));
        }
    }
    if (!playing && !songWaveform_) progressTimer_->stop();
    else if (!progressTimer_->isActive()) progressTimer_->start();
}

bool SoundsPanel::waveformFinished() const { return !songWaveform_; }

void SoundsPanel::stopPlaying() {
    if (!audio_) return;
    const bool wasPlaying = audio_->isPlaying();
    audio_->stop();
    playingEntry_ = -1;
    if (wasPlaying) showStatus("Stopped");
    updateButtons();
    refreshProgress();
}

void SoundsPanel::togglePlaying() {
    if (audio_ && audio_->isPlaying())
        stopPlaying();
    else
        playSelected();
}

void SoundsPanel::detachAudio() {
    if (!audio_) return;
    audio_->stop();
    audio_->onFinished = nullptr;
    audio_ = nullptr;
}

void SoundsPanel::showDetails() {
    const int32_t entry = selectedEntry();
    const Game& game = host_.game();
    const SoundKind kind = game.sounds[static_cast<size_t>(entry)].kind;
    const std::string name = soundEntryName(game, entry);
    SoundDetails details;
    std::optional<Pcm> voice;
    try {
        const Bytes bytes = readSoundEntry(game, entry);
        // A damaged bank leaves the songs' instruments without names, not the song unshown.
        const SongBankChoice* bank = nullptr;
        if (kind == SoundKind::Midi) {
            try {
                bank = &songBank();
            } catch (const RuntimeError&) {
            }
        }
        details = describeSound(kind, entry, bytes, name, bank ? bank->bank : InstrumentBank{});
        if (details.song && bank) details.song->bank = songBankText(*bank);
        if (details.voice) voice = decodeVoice(bytes, name);
    } catch (const RuntimeError& error) {
        // The archive could not be read: what is known of the entry, and why no more.
        details = SoundDetails{};
        details.kind = kind;
        details.entry = entry;
        details.size = static_cast<size_t>(game.sounds[static_cast<size_t>(entry)].length);
        details.error = "error " + std::to_string(errorNumber(error)) + ": " + error.description();
    }
    const std::vector<DetailRow> rows = detailRows(details);
    details_->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        details_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QString::fromStdString(rows[i].label)));
        auto* value = new QTableWidgetItem(QString::fromStdString(rows[i].value));
        value->setToolTip(value->text());
        details_->setItem(static_cast<int>(i), 1, value);
    }
    // A long list of instruments wraps rather than being cut.
    details_->resizeRowsToContents();
    details_->scrollToTop();
    songWaveform_.reset();
    if (voice) {
        waveform_->setSound(*voice);
        waveformLabel_->setText(QStringLiteral("Waveform"));
    } else if (details.song && details.error.empty()) {
        showSongWaveform(readSoundEntry(game, entry), name);
    } else {
        waveform_->clearSound();
        waveformLabel_->setText(QStringLiteral("Waveform (of voices and songs only)"));
    }
    refreshProgress();
}

void SoundsPanel::showSongWaveform(const Bytes& bytes, const std::string& name) {
    // Rendered as it plays, on a worker: the columns fill in from the left as they come.
    try {
        songWaveform_ = std::make_unique<SongWaveform>(readMidiFile(bytes, name), songBank().bank,
                                                       std::max(1, waveform_->width()));
    } catch (const RuntimeError&) {
        waveform_->clearSound();  // a damaged bank: its error is in the details
        return;
    }
    waveform_->setColumns({}, songWaveform_->columns());
    waveformLabel_->setText(QStringLiteral("Waveform (being drawn from the song's sound)"));
}

void SoundsPanel::showStatus(const std::string& text) {
    status_->setText(QString::fromStdString(text));
    status_->setToolTip(QString::fromStdString(text));
}

bool SoundsPanel::eventFilter(QObject* watched, QEvent* event) {
    // The value column follows the table's new width only once the resize is handled, so the rows
    // are measured after it.
    if (watched == details_->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(details_, &QTableWidget::resizeRowsToContents, Qt::QueuedConnection);
    return Panel::eventFilter(watched, event);
}

void SoundsPanel::updateButtons() { stopButton_->setEnabled(audio_ && audio_->isPlaying()); }

}  // namespace gf
