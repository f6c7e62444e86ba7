// The sound output on Qt Multimedia: a push-mode audio sink fed from a read-ahead worker by a timer.
#include "ui/AudioOutput.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include "audio/RenderAhead.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

// The worker keeps half a second ready: a busy window never starves the device.
constexpr double kAheadSeconds = 0.5;
// The device's own buffer; what plays is at most this late.
constexpr double kSinkBufferSeconds = 0.1;
// The first write waits for this much sound, a few milliseconds of rendering.
constexpr double kFirstChunkSeconds = 0.04;
constexpr int kFeedIntervalMs = 10;
// A device whose count of played time stands still this long, its buffer empty, has played all.
constexpr int kDrainedTicks = 15;

class QtAudioOutput : public AudioOutput {
public:
    QtAudioOutput() {
        feedTimer_.setInterval(kFeedIntervalMs);
        QObject::connect(&feedTimer_, &QTimer::timeout, [this] { feed(); });
    }
    ~QtAudioOutput() override { halt(); }

    std::string unavailableReason() const override {
        if (QMediaDevices::defaultAudioOutput().isNull())
            return "No sound device was found, so sounds cannot be played.";
        return {};
    }

    void play(std::unique_ptr<SoundSource> source) override {
        halt();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) throw RuntimeError(ErrorKind::Device, unavailableReason());
        QAudioFormat format;
        format.setSampleRate(source->sampleRate());
        format.setChannelCount(source->channels());
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            throw RuntimeError(ErrorKind::Device, "The sound device " + device.description().toStdString() +
                                                      " cannot play " + std::to_string(source->sampleRate()) +
                                                      " Hz with " + std::to_string(source->channels()) +
                                                      " channels.");
        const double rate = source->sampleRate();
        ahead_ = std::make_unique<RenderAhead>(std::move(source), static_cast<size_t>(rate * kAheadSeconds));
        ahead_->waitForFrames(static_cast<size_t>(rate * kFirstChunkSeconds));
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->setBufferSize(static_cast<qsizetype>(rate * kSinkBufferSeconds) * ahead_->channels() * 2);
        device_ = sink_->start();
        if (device_ == nullptr) {
            halt();
            throw RuntimeError(ErrorKind::Device, "The sound device could not be opened.");
        }
        origin_ = 0;
        written_ = 0;
        seekWritten_ = 0;
        lastProcessed_ = -1;
        feed();
        feedTimer_.start();
    }

    void stop() override { halt(); }
    bool isPlaying() const override { return sink_ != nullptr; }

    double positionSeconds() const override {
        if (!sink_) return 0.0;
        // The device counts what it has played since the sound started. After a seek it first
        // plays out what it held from before (a tenth of a second at most): the position stays
        // at the new place until then. Never past what it was given.
        const double rate = ahead_->sampleRate();
        const auto played = static_cast<int64_t>(static_cast<double>(sink_->processedUSecs()) * rate / 1e6);
        const int64_t sinceSeek = std::clamp<int64_t>(played - seekWritten_, 0, written_ - seekWritten_);
        return static_cast<double>(origin_ + sinceSeek) / rate;
    }

    void seek(double seconds) override {
        if (!sink_) return;
        const auto frame = static_cast<int64_t>(seconds * ahead_->sampleRate());
        ahead_->seek(frame);
        origin_ = ahead_->nextFrame();
        seekWritten_ = written_;
        drainedTicks_ = 0;
        lastProcessed_ = -1;
        // The device plays on: stopping and starting it again would be heard as a click and a
        // gap on many sound servers. It is fed from the new place at once.
        ahead_->waitForFrames(static_cast<size_t>(ahead_->sampleRate() * kFirstChunkSeconds));
        feed();
    }

private:
    // Writes what the device takes and the worker has ready; ends the sound once the source is
    // used up and the device has played everything.
    void feed() {
        if (!sink_ || !device_) return;
        const int frameBytes = ahead_->channels() * 2;
        const qsizetype free = sink_->bytesFree() / frameBytes;
        if (free > 0) {
            buffer_.resize(static_cast<size_t>(free) * static_cast<size_t>(ahead_->channels()));
            const size_t frames = ahead_->read(buffer_.data(), static_cast<size_t>(free));
            if (frames > 0)
                written_ += device_->write(reinterpret_cast<const char*>(buffer_.data()),
                                           static_cast<qint64>(frames) * frameBytes) /
                            frameBytes;
        }
        // Ended once its buffer is empty and the device counts all it was given as played. A sound
        // server plays what it holds after the buffer has emptied, a second and more of it, and
        // says so in that count; only a count that stands still while the buffer stays empty (a
        // device that never counts) ends the sound without it.
        const bool drained = sink_->bytesFree() >= sink_->bufferSize() || sink_->state() == QAudio::IdleState;
        const qint64 processed = sink_->processedUSecs();
        const bool counted = static_cast<double>(processed) * ahead_->sampleRate() / 1e6 >= static_cast<double>(written_);
        const bool still = ahead_->finished() && drained && processed == lastProcessed_;
        drainedTicks_ = still ? drainedTicks_ + 1 : 0;
        lastProcessed_ = processed;
        if ((ahead_->finished() && drained && counted) || drainedTicks_ >= kDrainedTicks) {
            halt();
            if (onFinished) onFinished();
        }
    }

    void halt() {
        feedTimer_.stop();
        if (sink_) sink_->stop();
        sink_.reset();
        device_ = nullptr;
        ahead_.reset();
        drainedTicks_ = 0;
    }

    QTimer feedTimer_;
    std::unique_ptr<RenderAhead> ahead_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;  // owned by the sink
    std::vector<int16_t> buffer_;
    int drainedTicks_ = 0;
    int64_t origin_ = 0;       // the sound's frame the device was fed from at the start or the last seek
    int64_t written_ = 0;      // frames given to the device since it started
    int64_t seekWritten_ = 0;  // of them, those given before the last seek
    qint64 lastProcessed_ = -1;
};

}  // namespace

std::unique_ptr<AudioOutput> makeQtAudioOutput() { return std::make_unique<QtAudioOutput>(); }

}  // namespace gf
