// The Maps panel's images look: its tiles made once per episode and cell side, its drawings made
// on a worker and kept per cell side for the map on show.
#include <algorithm>
#include <memory>

#include <QThread>

#include "ui/MapsPanel.h"

namespace gf {

namespace {

// The drawing's pixels handed to a Qt image without a copy: the image frees them when it goes.
QImage imageOwning(std::unique_ptr<RgbImage> drawing) {
    RgbImage* pixels = drawing.release();
    return QImage(
        reinterpret_cast<uchar*>(pixels->row(0)), pixels->width(), pixels->height(),
        static_cast<qsizetype>(pixels->width()) * static_cast<qsizetype>(sizeof(Colour)), QImage::Format_RGB32,
        [](void* owned) { delete static_cast<RgbImage*>(owned); }, pixels);
}

size_t zoomSlot(int zoom) { return static_cast<size_t>(std::clamp(zoom, kMinMapZoom, kMaxImageZoom) - 1); }

}  // namespace

MapsPanel::~MapsPanel() {
    for (QThread* worker : workers_) worker->wait();
}

void MapsPanel::setLook(MapLook look) {
    if (look == view_.look) return;
    const int oldSide = mapPicture_->cellSide();
    const std::optional<QPoint> anchor = selectionAnchor();
    view_.look = look;
    view_.zoom = std::min(view_.zoom, maxMapZoom(look));
    mapPicture_->setLook(look);
    mapPicture_->setZoom(view_.zoom);
    keepAnchor(oldSide, anchor);
    showZoom();
    if (!hasMap()) return;
    if (look == MapLook::Images)
        showImagesDrawing();
    else
        mapPicture_->setImage(mapSurface_);
}

void MapsPanel::showEdits() {
    forgetImageTiles();
    if (hasMap()) selectMap();
}

std::shared_ptr<const ImageTileSet> MapsPanel::imageTiles(int side) const {
    size_t slot = 0;
    while (slot + 1 < kImageCellSides.size() && kImageCellSides[slot] != side) ++slot;
    if (!pictures_)
        pictures_ = std::make_shared<const CodeImagePictures>(
            readCodeImagePictures(host_.game().folder, host_.episode(), host_.game().palette, host_.session().codeImages()));
    if (!imageTiles_[slot]) imageTiles_[slot] = std::make_shared<const ImageTileSet>(*pictures_, host_.symbols(), side);
    return imageTiles_[slot];
}

void MapsPanel::forgetImageDrawings() {
    ++drawingGeneration_;
    for (QImage& drawing : imageDrawings_) drawing = QImage();
}

void MapsPanel::forgetImageTiles() {
    forgetImageDrawings();
    pictures_.reset();
    for (auto& tiles : imageTiles_) tiles.reset();
}

void MapsPanel::showImagesDrawing() {
    const size_t slot = zoomSlot(view_.zoom);
    if (!imageDrawings_[slot].isNull()) {
        mapPicture_->setImage(imageDrawings_[slot]);
        return;
    }
    if (drawingFor_[slot] == drawingGeneration_) return;  // on its way
    // The worker gets what it draws with as values of its own: the window may show another
    // episode before it ends.
    const std::shared_ptr<const ImageTileSet> tiles = imageTiles(mapPicture_->cellSide());
    const MapCellTable cells = cells_;
    const MapPlanes planes = view_.planes;
    auto drawing = std::make_shared<QImage>();
    QThread* worker = QThread::create([tiles, cells, planes, drawing] {
        auto surface = std::make_unique<RgbImage>(renderMap(cells, *tiles, planes));
        *drawing = imageOwning(std::move(surface));
    });
    workers_.push_back(worker);
    ++pendingDrawings_;
    const uint64_t generation = drawingGeneration_;
    drawingFor_[slot] = generation;
    connect(worker, &QThread::finished, this, [this, worker, drawing, generation, slot] {
        workers_.erase(std::find(workers_.begin(), workers_.end(), worker));
        worker->deleteLater();
        --pendingDrawings_;
        if (drawingFor_[slot] == generation) drawingFor_[slot] = 0;
        if (generation != drawingGeneration_ || drawing->isNull()) return;
        imageDrawings_[slot] = *drawing;
        if (view_.look == MapLook::Images && zoomSlot(view_.zoom) == slot) {
            mapPicture_->setImage(*drawing);
            emit drawingShown();
        }
    });
    worker->start();
}

}  // namespace gf
