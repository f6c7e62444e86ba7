// A picture of a sound's waveform: per column the lowest and highest sample, around a centre line.
#pragma once

#include <vector>

#include <QWidget>

#include "audio/Pcm.h"
#include "audio/Waveform.h"

namespace gf {

class WaveformView : public QWidget {
    Q_OBJECT
public:
    explicit WaveformView(QWidget* parent);

    // Shows pcm across the width of the view; an empty sound shows only the centre line.
    void setSound(const Pcm& pcm);
    // Shows columns that are the first of total columns across the width, as a song's waveform
    // comes from its worker; the rest of the width stays empty until they come.
    void setColumns(std::vector<WaveColumn> columns, int total);
    void clearSound();
    bool hasSound() const { return hasSound_; }
    // The playing position as a line across the waveform, at fraction (0 to 1) of its width; a
    // negative fraction hides it.
    void setPlayhead(double fraction);
    double playhead() const { return playhead_; }
    // The columns drawn, one per pixel of the width.
    const std::vector<WaveColumn>& columns() const { return columns_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A wider or narrower view spreads the sound over its new width.
    void resizeEvent(QResizeEvent* event) override;

private:
    Pcm sound_;
    std::vector<WaveColumn> columns_;
    int total_ = 0;  // the columns the width stands for: columns_.size() for a whole sound
    bool hasSound_ = false;
    double playhead_ = -1;
};

}  // namespace gf
