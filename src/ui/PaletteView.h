// The Palette view: the game's 256 colours as 16 x 16 swatches, the one under the pointer described.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include "image/Image.h"

class QLabel;

namespace gf {

// The swatches: entry i in row i / 16, column i % 16, each a square of kSwatch pixels.
class PaletteSwatches : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSwatch = 16;

    explicit PaletteSwatches(QWidget* parent = nullptr);

    void setColours(const Palette& palette);
    const Palette& colours() const { return colours_; }
    // The entry under a point of the widget, or -1 outside the swatches.
    int entryAt(const QPoint& point) const;
    QSize sizeHint() const override;

signals:
    // The pointer has moved onto entry index, or off the swatches (-1).
    void hovered(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hover(int index);

    Palette colours_{};
    int hovered_ = -1;
};

// "Index 37: red 37, green 218, blue 3 (#25DA03)": an entry as the palette holds it, unscaled.
QString describePaletteEntry(const Palette& palette, int index);

// The window of the View menu's Palette command, not modal: the swatches and a line under them
// naming the entry under the pointer.
class PaletteWindow : public QDialog {
    Q_OBJECT
public:
    explicit PaletteWindow(QWidget* parent = nullptr);

    void setColours(const Palette& palette);
    PaletteSwatches* swatches() const { return swatches_; }
    QLabel* entryLabel() const { return entryLabel_; }

private:
    PaletteSwatches* swatches_;
    QLabel* entryLabel_;
};

}  // namespace gf
