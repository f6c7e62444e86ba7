// An image view: shows a stored image pixel for pixel, fitted whole into the view, or enlarged by a
// whole factor and dragged or scrolled with the keys.
#pragma once

#include <climits>

#include <QFrame>
#include <QImage>
#include <QRect>

#include "ui/QtImage.h"

namespace gf {

// Where an image of imageWidth x imageHeight goes in a box of boxWidth x boxHeight, centred:
// enlarged by the largest whole factor that fits, at most maxFactor, when it is no larger than
// the box, reduced to fit when it is larger, its aspect ratio kept. An empty rectangle for an
// empty image or box.
QRect fitImageRect(int imageWidth, int imageHeight, int boxWidth, int boxHeight, int maxFactor = INT_MAX);

class ImageView : public QFrame {
    Q_OBJECT
public:
    enum class Scaling { None, FitWhole };

    ImageView(Scaling scaling, QWidget* parent);

    // Replaces the image and repaints.
    void setImage(const QImage& image);
    // No image any more.
    void clearImage();
    bool hasImage() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    // Where the image is drawn, in the box's coordinates.
    QRect imageRect() const;

    // A whole-number enlargement in place of the scaling, 1 to kMaxZoom; 0 goes back to the
    // scaling, which enlarges no further than kMaxZoom either, so that a zoom step up from it
    // never makes the picture smaller. An enlarged image larger than the box is centred and can be dragged around, or moved
    // with the arrow keys, Page Up/Down and Home/End while the view has the focus.
    static constexpr int kMaxZoom = 8;
    void setZoom(int zoom);
    int zoom() const { return zoom_; }

signals:
    // The wheel turned with Ctrl held: steps up (positive) or down.
    void zoomWheel(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The offset dragging gives, kept so that the image still covers the box where it can.
    QPoint clampedPan(const QPoint& pan) const;
    // Where the enlarged image goes, moved by pan from the centre.
    QRect zoomedRect(const QPoint& pan) const;
    // Moves an enlarged image to pan, kept as clampedPan keeps it; false when it could not move.
    bool panTo(const QPoint& pan);

    Scaling scaling_;
    QImage image_;
    int zoom_ = 0;
    QPoint pan_;        // drag offset of an enlarged image from the centred place
    QPoint dragStart_;  // pointer position at the last press or move while dragging
};

}  // namespace gf
