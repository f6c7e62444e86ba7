// The image view widget and its fitting rule.
#include "ui/ImageView.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace gf {

QRect fitImageRect(int imageWidth, int imageHeight, int boxWidth, int boxHeight, int maxFactor) {
    if (imageWidth <= 0 || imageHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    int width = imageWidth;
    int height = imageHeight;
    if (imageWidth <= boxWidth && imageHeight <= boxHeight) {
        const int factor = std::max(1, std::min({boxWidth / imageWidth, boxHeight / imageHeight, maxFactor}));
        width *= factor;
        height *= factor;
    } else {
        // Reduce by the tighter of the two ratios, in integers so no side overshoots the box.
        if (static_cast<int64_t>(imageWidth) * boxHeight >= static_cast<int64_t>(imageHeight) * boxWidth) {
            width = boxWidth;
            height = std::max<int>(1, static_cast<int>(static_cast<int64_t>(imageHeight) * boxWidth / imageWidth));
        } else {
            height = boxHeight;
            width = std::max<int>(1, static_cast<int>(static_cast<int64_t>(imageWidth) * boxHeight / imageHeight));
        }
    }
    return QRect((boxWidth - width) / 2, (boxHeight - height) / 2, width, height);
}

namespace {

// How far one arrow key moves an enlarged image, in the view's pixels.
constexpr int kArrowStep = 32;

}  // namespace

ImageView::ImageView(Scaling scaling, QWidget* parent) : QFrame(parent), scaling_(scaling) {
    // Reached with Tab and by a click, so that an enlarged image can be moved with the keys.
    setFocusPolicy(Qt::StrongFocus);
}

void ImageView::setImage(const QImage& image) {
    image_ = image;
    pan_ = clampedPan(pan_);
    update();
}

void ImageView::clearImage() {
    image_ = QImage();
    update();
}

void ImageView::setZoom(int zoom) {
    zoom = std::clamp(zoom, 0, kMaxZoom);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    pan_ = {};
    update();
}

QPoint ImageView::clampedPan(const QPoint& pan) const {
    const QRect box = contentsRect();
    const QRect centred = zoomedRect(QPoint());
    // An image larger than the box moves until one of its edges meets the box's; a smaller one stays.
    auto clamp = [](int value, int boxFirst, int boxSize, int first, int size) {
        if (size <= boxSize) return 0;
        return std::clamp(value, boxFirst + boxSize - (first + size), boxFirst - first);
    };
    return {clamp(pan.x(), box.left(), box.width(), centred.left(), centred.width()),
            clamp(pan.y(), box.top(), box.height(), centred.top(), centred.height())};
}

QRect ImageView::zoomedRect(const QPoint& pan) const {
    const QRect box = contentsRect();
    const QSize size(image_.width() * zoom_, image_.height() * zoom_);
    const QPoint centred(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2);
    return QRect(centred + pan, size);
}

QRect ImageView::imageRect() const {
    if (image_.isNull()) return {};
    const QRect box = contentsRect();
    if (zoom_ > 0) return zoomedRect(clampedPan(pan_));
    if (scaling_ == Scaling::None) return QRect(box.topLeft(), image_.size());
    return fitImageRect(image_.width(), image_.height(), box.width(), box.height(), kMaxZoom)
        .translated(box.topLeft());
}

void ImageView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (hasFocus()) {
        // The focus is shown on the frame, around the contents, never over the image's pixels.
        const QRegion ring = QRegion(frameRect()).subtracted(QRegion(contentsRect()));
        painter.setClipRegion(ring);
        painter.fillRect(frameRect(), palette().color(QPalette::Highlight));
        painter.setClipping(false);
    }
    if (image_.isNull()) return;
    // Sharp pixels: a scaled image is drawn nearest-neighbour.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(contentsRect());
    painter.drawImage(imageRect(), image_);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    dragStart_ = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

bool ImageView::panTo(const QPoint& pan) {
    const QPoint kept = clampedPan(pan);
    if (kept == pan_) return false;
    pan_ = kept;
    update();
    return true;
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    if (zoom_ == 0 || !(event->buttons() & Qt::LeftButton)) return QFrame::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - dragStart_;
    dragStart_ = at;
    panTo(pan_ + moved);
}

void ImageView::keyPressEvent(QKeyEvent* event) {
    if (zoom_ == 0 || image_.isNull() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QFrame::keyPressEvent(event);
    // The keys move the view over the image as scroll bars would: Right shows more of its right,
    // so the image itself moves left. clampedPan stops it at the edges.
    const QSize box = contentsRect().size();
    const int far = (image_.width() + image_.height()) * zoom_;
    QPoint pan = pan_;
    switch (event->key()) {
    case Qt::Key_Left: pan.rx() += kArrowStep; break;
    case Qt::Key_Right: pan.rx() -= kArrowStep; break;
    case Qt::Key_Up: pan.ry() += kArrowStep; break;
    case Qt::Key_Down: pan.ry() -= kArrowStep; break;
    case Qt::Key_PageUp: pan.ry() += std::max(1, box.height() - kArrowStep); break;
    case Qt::Key_PageDown: pan.ry() -= std::max(1, box.height() - kArrowStep); break;
    case Qt::Key_Home: pan = QPoint(far, far); break;    // the top left corner
    case Qt::Key_End: pan = QPoint(-far, -far); break;   // the bottom right corner
    default: return QFrame::keyPressEvent(event);
    }
    panTo(pan);
    event->accept();
}

void ImageView::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    update();
}

void ImageView::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
}

void ImageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return QFrame::wheelEvent(event);
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) emit zoomWheel(steps);
    event->accept();
}

}  // namespace gf
