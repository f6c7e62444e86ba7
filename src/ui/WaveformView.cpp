// The waveform picture of a voice.
#include "ui/WaveformView.h"

#include <algorithm>

#include <QPainter>
#include <QResizeEvent>

namespace gf {

// Draws a sound as vertical lines from each column's lowest to its highest sample, with a playhead
// over them. setSound() keeps the samples, so a resize can compute the columns anew; setColumns()
// takes finished ones, which painting spreads by total_. A total_ of 0 tells the first case from
// the second.
WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void WaveformView::setSound(const Pcm& pcm) {
    sound_ = pcm;
    columns_ = waveformColumns(sound_, width());
    total_ = 0;
    hasSound_ = true;
    update();
}

void WaveformView::setColumns(std::vector<WaveColumn> columns, int total) {
    sound_ = Pcm{};
    columns_ = std::move(columns);
    total_ = total;
    hasSound_ = true;
    update();
}

void WaveformView::clearSound() {
    sound_ = Pcm{};
    columns_.clear();
    total_ = 0;
    hasSound_ = false;
    playhead_ = -1;
    update();
}

void WaveformView::setPlayhead(double fraction) {
    // The panel's timer sets this repeatedly; an unchanged fraction costs no repaint.
    if (fraction == playhead_) return;
    playhead_ = fraction;
    update();
}

void WaveformView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A song's columns were made for the width they were asked at and are drawn spread over this one.
    if (hasSound_ && total_ == 0) columns_ = waveformColumns(sound_, width());
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!hasSound_) return;
    const int centre = height() / 2;
    // Two pixels stay free at full scale: at height 104 a high of 16384 reaches 25 pixels above
    // the centre.
    const double scale = (height() / 2 - 2) / 32768.0;
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawLine(1, centre, width() - 2, centre);
    painter.setPen(QColor(0x20, 0x50, 0xA0));
    // Spread by the expected total, not by the columns present, so a partial song fills from the
    // left: at width 600 and total_ 300, column 100 lands at x 200.
    const double step = total_ > 0 ? static_cast<double>(width()) / total_ : 1.0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        // Samples grow upwards; a column of one value is still one pixel high.
        const int top = centre - static_cast<int>(columns_[i].high * scale);
        const int bottom = centre - static_cast<int>(columns_[i].low * scale);
        const int x = static_cast<int>(static_cast<double>(i) * step);
        painter.drawLine(x, top, x, bottom);
    }
    if (playhead_ >= 0) {
        painter.setPen(QColor(0xD0, 0x30, 0x30));
        // A fraction of 1.0 would fall one pixel outside the widget.
        const int x = std::min(width() - 1, static_cast<int>(playhead_ * width()));
        painter.drawLine(x, 1, x, height() - 2);
    }
}

}  // namespace gf
