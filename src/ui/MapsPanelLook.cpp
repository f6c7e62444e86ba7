// The Maps panel's images look: its tiles made once per episode and cell side, its drawings made
// on a worker and kept per cell side for the map on show.
#include <algorithm>
#include <memory>

#include <QThread>

#include <QTreeWidget>

#include "base/RuntimeError.h"
#include "ui/MapsPanel.h"
#include "ui/QtImage.h"
#include "ui/UiServices.h"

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
    showLegendSwatches();
    if (look == MapLook::Images)
        showImagesDrawing();
    else
        mapPicture_->setImage(mapSurface_);
}

void MapsPanel::showImagesDrawingIfGone() {
    if (imageDrawings_[zoomSlot(view_.zoom)].isNull()) showImagesDrawing();
}

void MapsPanel::showImagesCells(const std::vector<int>& changed) {
    const size_t slot = zoomSlot(view_.zoom);
    const int side = mapPicture_->cellSide();
    // The drawings of the other cell sides show the cells as they were.
    for (size_t i = 0; i < imageDrawings_.size(); ++i)
        if (i != slot) imageDrawings_[i] = QImage();
    // Drawn in place, even every cell of the map, the drawing shows at once, and no 64 MB come
    // new; only a drawing not made yet is made on a worker.
    if (imageDrawings_[slot].isNull() || mapPicture_->image().width() != mapPixels(side)) {
        forgetImageDrawings();
        showImagesDrawing();
        return;
    }
    const std::shared_ptr<const ImageTileSet> tiles = imageTiles(side);
    // The canvas then holds the drawing alone, so its cells are drawn in place, not in a copy.
    imageDrawings_[slot] = QImage();
    mapPicture_->redrawCells(
        [&](QImage& drawing) {
            renderMapCellsInto(reinterpret_cast<Colour*>(drawing.bits()),
                               static_cast<size_t>(drawing.bytesPerLine()) / sizeof(Colour), cells_, *tiles,
                               view_.planes, changed);
        },
        changed);
    imageDrawings_[slot] = mapPicture_->image();
}

std::shared_ptr<const ImageTileSet> MapsPanel::imageTiles(int side) const {
    size_t slot = 0;
    while (slot + 1 < kImageCellSides.size() && kImageCellSides[slot] != side) ++slot;
    if (!imageTiles_[slot]) imageTiles_[slot] = std::make_shared<const ImageTileSet>(*imagePictures(), host_.symbols(), side);
    return imageTiles_[slot];
}

std::shared_ptr<const CodeImagePictures> MapsPanel::imagePictures() const {
    if (!pictures_) {
        tileEdits_ = host_.session().edits();
        tileCodeImages_ = host_.session().codeImages();
        pictures_ = std::make_shared<const CodeImagePictures>(
            readCodeImagePictures(host_.game().folder, host_.episode(), host_.game().palette, host_.session().codeImages()));
        // A code whose image cannot be read keeps its symbol: the status bar says which.
        if (!pictures_->unreadable.empty())
            host_.showStatus(pictures_->unreadable.front() + " (its symbol is drawn instead)" +
                             (pictures_->unreadable.size() > 1
                                  ? "; " + std::to_string(pictures_->unreadable.size() - 1) + " more"
                                  : std::string()));
    }
    return pictures_;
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
        // Nothing may leave a thread: a drawing that fails (no memory for 64 MB) is not shown, and
        // the drawing on show stays.
        try {
            auto surface = std::make_unique<RgbImage>(renderMap(cells, *tiles, planes));
            *drawing = imageOwning(std::move(surface));
        } catch (...) {
        }
    });
    worker->setParent(this);  // a worker the panel outlives goes at its end, once waited for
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

namespace gf {

namespace {

constexpr int kThumbnailSide = 64;

// An image as a thumbnail of at most 64 x 64: a small one enlarged by a whole factor, a large one
// reduced to fit, with sharp pixels either way.
QImage thumbnailOf(const RgbImage& image) {
    const QImage full = toQImage(image);
    const int side = std::max(image.width(), image.height());
    if (side <= kThumbnailSide) {
        const int factor = std::max(1, kThumbnailSide / side);
        return full.scaled(image.width() * factor, image.height() * factor, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    return full.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::FastTransformation);
}

}  // namespace

std::optional<std::pair<int, int>> MapsPanel::legendCode() const {
    const QList<QTreeWidgetItem*> chosen = legend_->selectedItems();
    if (chosen.isEmpty()) return std::nullopt;
    const QTreeWidgetItem* item = chosen.front();
    return std::make_pair(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt());
}

void MapsPanel::offerImageActions() {
    const std::optional<std::pair<int, int>> code = legendCode();
    setImageAction_->setEnabled(code.has_value());
    clearImageAction_->setEnabled(code && host_.session().symbols().codeImages().of(code->first, code->second));
}

void MapsPanel::chooseCodeImage() {
    const std::optional<std::pair<int, int>> code = legendCode();
    if (!code) return;
    const auto [plane, number] = *code;
    CodeImageRequest request;
    request.title = "Image of Plane " + std::to_string(plane) + " Code " + std::to_string(number) + " (" +
                    symbolName(host_.symbols(), plane, number) + ")";
    request.plane = plane;
    request.groups = groupItems(host_.episode().groups);
    request.current = host_.session().symbols().codeImages().of(plane, number);
    const GameFolder& folder = host_.game().folder;
    const Episode& episode = host_.episode();
    const Palette& palette = host_.game().palette;
    request.thumbnails = [&folder, &episode, &palette](int32_t group) {
        std::vector<QImage> thumbnails;
        const size_t count = episode.groups[static_cast<size_t>(group)].images.size();
        for (size_t k = 0; k < count; ++k) {
            try {
                thumbnails.push_back(thumbnailOf(toRgb(readEpisodeImage(folder, episode, group, static_cast<int32_t>(k)), palette)));
            } catch (const RuntimeError&) {
                thumbnails.emplace_back();  // shown without a picture, as the image list shows it
            }
        }
        return thumbnails;
    };
    const std::optional<CodeImage> image = host_.services().askCodeImage(this, request);
    if (image) host_.setCodeImage(plane, number, image);
}

}  // namespace gf
