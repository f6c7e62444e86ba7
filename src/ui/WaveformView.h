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
    void clearSound();
    bool hasSound() const { return hasSound_; }
    // The columns drawn, one per pixel of the width.
    const std::vector<WaveColumn>& columns() const { return columns_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A wider or narrower view spreads the sound over its new width.
    void resizeEvent(QResizeEvent* event) override;

private:
    Pcm sound_;
    std::vector<WaveColumn> columns_;
    bool hasSound_ = false;
};

}  // namespace gf
