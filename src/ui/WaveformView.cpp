// The waveform picture of a voice.
#include "ui/WaveformView.h"

#include <QPainter>
#include <QResizeEvent>

namespace gf {

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void WaveformView::setSound(const Pcm& pcm) {
    sound_ = pcm;
    columns_ = waveformColumns(sound_, width());
    hasSound_ = true;
    update();
}

void WaveformView::clearSound() {
    sound_ = Pcm{};
    columns_.clear();
    hasSound_ = false;
    update();
}

void WaveformView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (hasSound_) columns_ = waveformColumns(sound_, width());
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!hasSound_) return;
    const int centre = height() / 2;
    const double scale = (height() / 2 - 2) / 32768.0;
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawLine(1, centre, width() - 2, centre);
    painter.setPen(QColor(0x20, 0x50, 0xA0));
    for (size_t x = 0; x < columns_.size(); ++x) {
        // Samples grow upwards; a column of one value is still one pixel high.
        const int top = centre - static_cast<int>(columns_[x].high * scale);
        const int bottom = centre - static_cast<int>(columns_[x].low * scale);
        painter.drawLine(static_cast<int>(x), top, static_cast<int>(x), bottom);
    }
}

}  // namespace gf
