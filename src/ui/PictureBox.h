// A picture box: shows a stored image, either pixel for pixel or fitted whole into the box.
#pragma once

#include <QFrame>
#include <QImage>
#include <QRect>

#include "image/Image.h"

namespace gf {

// An RGB image as a Qt image: a colour value holds red in its low byte, Qt wants 0xffRRGGBB.
QImage toQImage(const RgbImage& image);

// Where an image of imageWidth x imageHeight goes in a box of boxWidth x boxHeight, centred:
// enlarged by the largest whole factor that fits when it is no larger than the box, reduced to
// fit when it is larger, its aspect ratio kept. An empty rectangle for an empty image or box.
QRect fitImageRect(int imageWidth, int imageHeight, int boxWidth, int boxHeight);

class PictureBox : public QFrame {
    Q_OBJECT
public:
    enum class Scaling { None, FitWhole };

    PictureBox(Scaling scaling, QWidget* parent);

    // Replaces the image and repaints.
    void setImage(const QImage& image);
    // No image any more.
    void clearImage();
    bool hasImage() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    // Where the image is drawn, in the box's coordinates.
    QRect imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Scaling scaling_;
    QImage image_;
};

}  // namespace gf
