// RGB images as Qt images: their colour values are Qt's own, so rows are copied as they are.
#include "ui/QtImage.h"

#include <QPixmap>

namespace gf {

QImage toQImage(const RgbImage& image) {
    if (image.isNull()) return {};
    const QImage view(reinterpret_cast<const uchar*>(image.row(0)), image.width(), image.height(),
                      static_cast<qsizetype>(image.width()) * static_cast<qsizetype>(sizeof(Colour)),
                      QImage::Format_RGB32);
    return view.copy();  // the view lives no longer than image; the copy owns its pixels
}

QIcon untintedIcon(const QImage& image) {
    const QPixmap pixmap = QPixmap::fromImage(image);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

}  // namespace gf
