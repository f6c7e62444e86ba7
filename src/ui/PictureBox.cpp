// The picture box widget and the conversion of RGB images to Qt images.
#include "ui/PictureBox.h"

#include <algorithm>

#include <QPainter>

namespace gf {

// Converts RGB images to QImage and paints one stored image inside a frame. setImage and
// clearImage only change the stored image and schedule a repaint with update(); paintEvent later
// asks imageRect where to draw, and a fitted box gets that from fitImageRect. toQImage stands
// apart from the widget, which takes a finished QImage.
QImage toQImage(const RgbImage& image) {
    QImage converted(image.width(), image.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const ColorRef* source = image.row(y);
        auto* target = reinterpret_cast<QRgb*>(converted.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const ColorRef c = source[x];
            // The low byte goes in as red and the third byte as blue: 0x00FF8040 becomes red 0x40,
            // green 0x80, blue 0xFF.
            target[x] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                             static_cast<int>((c >> 16) & 0xFF));
        }
    }
    return converted;
}

QRect fitImageRect(int imageWidth, int imageHeight, int boxWidth, int boxHeight) {
    if (imageWidth <= 0 || imageHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    int width = imageWidth;
    int height = imageHeight;
    if (imageWidth <= boxWidth && imageHeight <= boxHeight) {
        // Both quotients are at least 1 here, since the image fits. A 10x10 image in a 35x25 box
        // gets min(3, 2) = 2 and is drawn 20x20.
        const int factor = std::min(boxWidth / imageWidth, boxHeight / imageHeight);
        width *= factor;
        height *= factor;
    } else {
        // Reduce by the tighter of the two ratios, in integers so no side overshoots the box.
        if (static_cast<int64_t>(imageWidth) * boxHeight >= static_cast<int64_t>(imageHeight) * boxWidth) {
            // The width is the tighter side: 400x100 in 200x200 compares 80000 with 20000 and
            // becomes 200x50. The 64-bit products keep large sizes from overflowing, and the
            // minimum of 1 keeps a very flat image visible.
            width = boxWidth;
            height = std::max<int>(1, static_cast<int>(static_cast<int64_t>(imageHeight) * boxWidth / imageWidth));
        } else {
            height = boxHeight;
            width = std::max<int>(1, static_cast<int>(static_cast<int64_t>(imageWidth) * boxHeight / imageHeight));
        }
    }
    return QRect((boxWidth - width) / 2, (boxHeight - height) / 2, width, height);
}

PictureBox::PictureBox(Scaling scaling, QWidget* parent) : QFrame(parent), scaling_(scaling) {}

void PictureBox::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureBox::clearImage() {
    image_ = QImage();
    update();
}

QRect PictureBox::imageRect() const {
    if (image_.isNull()) return {};
    const QRect box = contentsRect();
    if (scaling_ == Scaling::None) return QRect(box.topLeft(), image_.size());
    return fitImageRect(image_.width(), image_.height(), box.width(), box.height())
        .translated(box.topLeft());
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (image_.isNull()) return;
    QPainter painter(this);
    // Sharp pixels: a scaled image is drawn nearest-neighbour.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // An unscaled image may be larger than the box; the clip keeps it off the frame's border.
    painter.setClipRect(contentsRect());
    painter.drawImage(imageRect(), image_);
}

}  // namespace gf
