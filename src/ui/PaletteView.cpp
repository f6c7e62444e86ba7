// The Palette view's swatches, painted from the palette, and its window.
#include "ui/PaletteView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace gf {

namespace {

// Paints a palette as a square grid of swatches and reports the entry under the pointer as text.
// Pointer moves and leaving the widget end in one function that stores the index, repaints and
// emits a signal, which the window answers by describing that entry from the palette the swatches
// hold. A new palette repeats the signal for an entry still hovered, so the text follows the new
// colours.
constexpr int kColumns = 16;
constexpr const char* kHint = "Point at a colour to see its index and value.";

}  // namespace

PaletteSwatches::PaletteSwatches(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held down.
    setMouseTracking(true);
    setFixedSize(sizeHint());
}

void PaletteSwatches::setColours(const Palette& palette) {
    colours_ = palette;
    update();
    if (hovered_ >= 0) emit hovered(hovered_);
}

int PaletteSwatches::entryAt(const QPoint& point) const {
    // Tested before dividing, because integer division truncates toward zero: x = -5 would land in
    // column 0.
    if (point.x() < 0 || point.y() < 0) return -1;
    const int column = point.x() / kSwatch, row = point.y() / kSwatch;
    if (column >= kColumns || row >= kColumns) return -1;
    // Point (37, 20) is in column 2, row 1, which gives entry 18.
    return row * kColumns + column;
}

QSize PaletteSwatches::sizeHint() const { return {kColumns * kSwatch, kColumns * kSwatch}; }

void PaletteSwatches::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < 256; ++i) {
        const auto& e = colours_[static_cast<size_t>(i)];  // blue, green, red, 0
        const QRect swatch((i % kColumns) * kSwatch, (i / kColumns) * kSwatch, kSwatch, kSwatch);
        painter.fillRect(swatch, QColor(e[2], e[1], e[0]));
    }
    // A one-pixel pen covers one pixel more than the rectangle's size, so a side of 15 keeps the
    // outline inside its 16-pixel swatch.
    if (hovered_ >= 0) {
        // Black and white outlines, so the mark shows on any colour.
        const QRect swatch((hovered_ % kColumns) * kSwatch, (hovered_ / kColumns) * kSwatch, kSwatch - 1, kSwatch - 1);
        painter.setPen(Qt::black);
        painter.drawRect(swatch);
        painter.setPen(Qt::white);
        painter.drawRect(swatch.adjusted(1, 1, -1, -1));
    }
}

void PaletteSwatches::mouseMoveEvent(QMouseEvent* event) { hover(entryAt(event->position().toPoint())); }

void PaletteSwatches::leaveEvent(QEvent*) { hover(-1); }

void PaletteSwatches::hover(int index) {
    // Moves within the same swatch end here, without a repaint or a signal.
    if (index == hovered_) return;
    hovered_ = index;
    update();
    emit hovered(index);
}

QString describePaletteEntry(const Palette& palette, int index) {
    if (index < 0 || index > 255) return QString::fromUtf8(kHint);
    const auto& e = palette[static_cast<size_t>(index)];
    return QStringLiteral("Index %1: red %2, green %3, blue %4 ").arg(index).arg(e[2]).arg(e[1]).arg(e[0]) +
           QString::asprintf("(#%02X%02X%02X)", e[2], e[1], e[0]);
}

PaletteWindow::PaletteWindow(QWidget* parent)
    : QDialog(parent), swatches_(new PaletteSwatches(this)), entryLabel_(new QLabel(QString::fromUtf8(kHint), this)) {
    setObjectName(QStringLiteral("paletteWindow"));
    setWindowTitle(QStringLiteral("Palette"));
    swatches_->setObjectName(QStringLiteral("paletteSwatches"));
    entryLabel_->setObjectName(QStringLiteral("paletteEntry"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(swatches_);
    column->addWidget(entryLabel_);
    column->setSizeConstraint(QLayout::SetFixedSize);
    connect(swatches_, &PaletteSwatches::hovered, this,
            [this](int index) { entryLabel_->setText(describePaletteEntry(swatches_->colours(), index)); });
}

void PaletteWindow::setColours(const Palette& palette) { swatches_->setColours(palette); }

}  // namespace gf
