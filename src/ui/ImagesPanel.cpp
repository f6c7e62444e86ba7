// The Walls/Sprites panel's controls and its group and image selections.
#include "ui/ImagesPanel.h"

#include <algorithm>
#include <memory>

#include <QBoxLayout>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTextDocument>

#include "export/Export.h"
#include "gamedata/ImageArchive.h"
#include "base/RuntimeError.h"
#include "picture/BitmapFile.h"
#include "ui/ItemDetailDelegate.h"
#include "ui/QtImage.h"

namespace gf {

namespace {

const ImageGroup& groupAt(const Episode& episode, int32_t group) {
    if (group < 0 || group >= kGroupCount)
        throw RuntimeError(ErrorKind::BadValue, "Subscript out of range: image group " +
                                                       std::to_string(group) + " (groups are 0 to " +
                                                       std::to_string(kGroupCount - 1) + ").");
    return episode.groups[static_cast<size_t>(group)];
}

// "Group 7, image 2: 64 × 64 pixels" and on a second line "data offset 4106, extra values 0 and 5".
std::string imageDetailsText(int32_t group, int32_t image, const ImageEntry& entry) {
    return "Group " + std::to_string(group) + ", image " + std::to_string(image) + ": " +
           std::to_string(entry.width) + " \u00d7 " + std::to_string(entry.height) + " pixels\ndata offset " +
           std::to_string(entry.dataOffset) + ", extra values " + std::to_string(entry.extra1) + " and " +
           std::to_string(entry.extra2);
}

// The thumbnail of an image: kThumbnailSide pixels square, the image centred in it, enlarged by
// a whole factor with sharp pixels, or reduced smoothly when it is larger.
QIcon thumbnailOf(const QImage& image) {
    constexpr int side = ImagesPanel::kThumbnailSide;
    QImage thumbnail(side, side, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    const QRect at = fitImageRect(image.width(), image.height(), side, side);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, at.width() < image.width());
    painter.drawImage(at, image);
    painter.end();
    return untintedIcon(thumbnail);
}

// The widest line the group list shows.
const QString kWidestGroupLine = QStringLiteral("Group 511 \u00b7 255 \u00d7 255\u00d7255");

// The widths the columns open with: the two lists, and the picture with what is under it.
constexpr int kGroupListWidth = 81;
constexpr int kImageListWidth = 41;
constexpr int kShownColumnWidth = 711;
// The codes box holds the 90 codes, eight to a line, without a scroll bar; a gap parts it from
// the picture, which takes all the height the controls under it leave.
constexpr QSize kCodesViewSize(321, 173);
constexpr int kCodesGap = 8;
constexpr int kZoomButtonWidth = 32;
constexpr int kSmallestPictureHeight = 48;

// A fixed-pitch font lines the codes up in columns.
QFont codesFont() {
    QFont fixed(QStringLiteral("DejaVu Sans Mono"), 9);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    if (!QFontInfo(fixed).fixedPitch()) {
        fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(9);
    }
    fixed.setBold(false);
    return fixed;
}

}  // namespace

ImagesPanel::ImagesPanel(PanelHost& host, QWidget* parent)
    : Panel(layout::kPanelCaptions[layout::kImagesPanel], host, parent),
      groupFilter_(new QLineEdit(this)),
      groupList_(this),
      imageList_(this),
      picture_(new ImageView(ImageView::Scaling::FitWhole, this)),
      codesLabel_(new QLabel(QString::fromUtf8(layout::kCodesCaption), this)),
      codesView_(new QPlainTextEdit(this)),
      detailsLabel_(new QLabel(this)),
      zoomOutButton_(new QPushButton(QStringLiteral("\u2212"), this)),
      zoomInButton_(new QPushButton(QStringLiteral("+"), this)),
      zoomFitButton_(new QPushButton(QStringLiteral("Fit"), this)),
      zoomLabel_(new QLabel(this)) {
    // The filter box over the group list, which opens wide enough to show its widest line whole.
    QBoxLayout* groups = addStackColumn(kGroupListWidth, false);
    groupFilter_->setObjectName(QStringLiteral("groupFilter"));
    groupFilter_->setPlaceholderText(QStringLiteral("Filter"));
    groupFilter_->setToolTip(QStringLiteral("A group number (or its first digits), a size of the first image such "
                                            "as 64x64, or any text of the list"));
    groupFilter_->setClearButtonEnabled(true);
    groups->addWidget(groupFilter_);
    groupList_.widget()->setObjectName(QStringLiteral("groupList"));
    groupList_.widget()->setItemDelegate(new ItemDetailDelegate(groupList_.widget()));
    groups->addWidget(groupList_.widget(), 1);
    const int groupListWidth = std::max(kGroupListWidth, groupList_.widthFor(kWidestGroupLine));
    setOpeningWidth(0, groupListWidth);
    connect(groupFilter_, &QLineEdit::textChanged, this, [this] { filterGroups(); });

    // The images as a strip of thumbnails, one under the other, each over its index.
    QListWidget* strip = imageList_.widget();
    strip->setObjectName(QStringLiteral("imageList"));
    strip->setViewMode(QListView::IconMode);
    strip->setFlow(QListView::TopToBottom);
    strip->setWrapping(false);
    strip->setMovement(QListView::Static);
    strip->setDragEnabled(false);
    strip->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    const int lineHeight = QFontMetrics(columns()->font()).lineSpacing();
    strip->setGridSize(QSize(kThumbnailSide + 12, kThumbnailSide + lineHeight + 8));
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int imageListWidth = strip->gridSize().width() + 2 * strip->frameWidth() + 4 +
                               strip->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, strip);
    addColumn(strip, imageListWidth, false);

    // Right of the lists, one under the other: the picture, which takes what a larger window
    // gains, the codes, the image's details and the zoom.
    QBoxLayout* shown = addStackColumn(
        kShownColumnWidth - (groupListWidth - kGroupListWidth) - (imageListWidth - kImageListWidth), true);
    shown->setSpacing(8);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picture_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // In the smallest window the picture still shows a small image whole.
    picture_->setMinimumHeight(kSmallestPictureHeight);
    shown->addWidget(picture_, 1);
    shown->addSpacing(kCodesGap);
    codesLabel_->setObjectName(QStringLiteral("codesLabel"));
    shown->addWidget(codesLabel_, 0, Qt::AlignLeft);
    codesView_->setObjectName(QStringLiteral("codesView"));
    codesView_->setReadOnly(true);
    codesView_->setFont(codesFont());
    // Narrow margins let the 90 codes fit the box without a scroll bar.
    codesView_->document()->setDocumentMargin(1);
    codesView_->setFixedSize(kCodesViewSize);
    shown->addWidget(codesView_);

    detailsLabel_->setObjectName(QStringLiteral("imageDetails"));
    detailsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Two lines whether an image is shown or not, so the picture keeps its height.
    detailsLabel_->setMinimumHeight(2 * QFontMetrics(columns()->font()).lineSpacing() + 2);
    shown->addWidget(detailsLabel_, 0, Qt::AlignLeft);
    auto* zoomRow = new QHBoxLayout;
    shown->addLayout(zoomRow);
    const struct {
        QPushButton* button;
        const char* name;
        const char* tip;
    } buttons[] = {{zoomOutButton_, "zoomOut", "Zoom out (Ctrl+-)"},
                   {zoomInButton_, "zoomIn", "Zoom in (Ctrl++)"},
                   {zoomFitButton_, "zoomFit", "Zoom to fit: the whole factor that fits (Ctrl+9)"}};
    for (const auto& b : buttons) {
        b.button->setObjectName(QString::fromUtf8(b.name));
        b.button->setToolTip(QString::fromUtf8(b.tip));
        // As narrow as their short captions, not as wide as a dialog's buttons.
        b.button->setFixedWidth(std::max(kZoomButtonWidth,
                                         QFontMetrics(columns()->font()).horizontalAdvance(b.button->text()) + 24));
        zoomRow->addWidget(b.button);
    }
    zoomLabel_->setObjectName(QStringLiteral("zoomLabel"));
    zoomRow->addSpacing(4);
    zoomRow->addWidget(zoomLabel_);
    zoomRow->addStretch(1);
    buildEditCommands(zoomRow);
    // The factor fitting gives depends on the picture's size, which the window's size sets.
    picture_->installEventFilter(this);
    connect(zoomOutButton_, &QPushButton::clicked, this, [this] { zoomOut(); });
    connect(zoomInButton_, &QPushButton::clicked, this, [this] { zoomIn(); });
    connect(zoomFitButton_, &QPushButton::clicked, this, [this] { zoomToFit(); });
    connect(picture_, &ImageView::zoomWheel, this, [this](int steps) {
        for (; steps > 0; --steps) zoomIn();
        for (; steps < 0; ++steps) zoomOut();
    });
    setZoom(0);

    onSelect(groupList_, [this] { selectGroup(); });
    onSelect(imageList_, [this] { selectImage(); });
}

void ImagesPanel::listGroups(const ListItems& groups) {
    fillGroups(groups);
    // A new list starts unfiltered, so the group selected below is one the user sees.
    {
        const QSignalBlocker blocker(groupFilter_);
        groupFilter_->clear();
    }
    applyGroupFilter();
    if (!groups.empty()) groupList_.select(0);
}

void ImagesPanel::fillGroups(const ListItems& groups) {
    shownGroupEdits_ = host_.session().edits().groups;
    groupList_.setItems(groups);
    groupSummaries_.clear();
    const Episode& episode = host_.episode();
    for (int row = 0; row < groupList_.count(); ++row) {
        GroupSummary summary;
        summary.group = groups[static_cast<size_t>(row)].data;
        if (summary.group >= 0 && summary.group < kGroupCount) {
            const std::vector<ImageEntry>& images = episode.groups[static_cast<size_t>(summary.group)].images;
            summary.imageCount = static_cast<int>(images.size());
            if (!images.empty()) {
                summary.firstWidth = images.front().width;
                summary.firstHeight = images.front().height;
            }
        }
        groupSummaries_.push_back(summary);
        groupList_.widget()->item(row)->setData(ItemDetailDelegate::kDetailRole,
                                                 QString::fromStdString(groupSummaryText(summary)));
    }
}

void ImagesPanel::showEdits() {
    const Session& session = host_.session();
    if (!session.isOpen() || session.stopped() || session.edits().groups == shownGroupEdits_) return;
    const int32_t group = groupList_.selectedIndex() >= 0 ? groupList_.selectedData() : -1;
    const int image = imageList_.selectedIndex();
    // The list is read again under the filter the user typed; the group on show stays on show
    // while it is there, else the nearest group before it that the filter passes.
    fillGroups(groupItems(host_.episode().groups));
    applyGroupFilter();
    QListWidget* list = groupList_.widget();
    int row = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->isRowHidden(i)) continue;
        if (row < 0 || groupList_.item(i).data <= group) row = i;
        if (groupList_.item(i).data >= group) break;
    }
    if (row < 0) {
        imageList_.clear();
        picture_->clearImage();
        codesView_->clear();
        detailsLabel_->clear();
        currentGroup_ = currentImage_ = -1;
        return;
    }
    groupList_.select(row);
    if (groupList_.item(row).data != group || image <= 0 || imageList_.count() == 0) return;
    imageList_.select(std::min(image, imageList_.count() - 1));
}

void ImagesPanel::selectGroupNumber(int32_t group, int32_t image) {
    const ListItems items = groupList_.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].data != group) continue;
        if (groupList_.widget()->isRowHidden(static_cast<int>(i))) {
            // The group the user just made or changed is shown, whatever the filter says.
            const QSignalBlocker blocker(groupFilter_);
            groupFilter_->clear();
            applyGroupFilter();
        }
        if (groupList_.selectedIndex() != static_cast<int>(i)) groupList_.select(static_cast<int>(i));
        if (image >= 0 && image < imageList_.count() && imageList_.selectedIndex() != image) imageList_.select(image);
        return;
    }
}

void ImagesPanel::applyGroupFilter() {
    const std::string filter = groupFilter_->text().toStdString();
    QListWidget* list = groupList_.widget();
    for (int row = 0; row < list->count() && row < static_cast<int>(groupSummaries_.size()); ++row)
        list->setRowHidden(row, !groupPassesFilter(groupSummaries_[static_cast<size_t>(row)], filter));
}

void ImagesPanel::filterGroups() {
    applyGroupFilter();
    QListWidget* list = groupList_.widget();
    const int selected = groupList_.selectedIndex();
    if (selected >= 0 && !list->isRowHidden(selected)) return;
    // What is on show belongs to a group the list shows: the first that passes, or none.
    int first = 0;
    while (first < list->count() && list->isRowHidden(first)) ++first;
    if (first < list->count()) {
        host_.runCommand([this, first] { groupList_.select(first); });
        return;
    }
    if (selected < 0) return;
    groupList_.select(-1);
    imageList_.clear();
    picture_->clearImage();
    codesView_->clear();
    detailsLabel_->clear();
    currentGroup_ = currentImage_ = -1;
    setZoom(zoom());
}

void ImagesPanel::selectGroup() {
    // The old images go first, so a group that cannot be listed leaves none of them.
    imageList_.clear();
    const ImageGroup& group = groupAt(host_.episode(), selectedGroup());
    ListItems images;
    for (size_t j = 0; j < group.images.size(); ++j)
        images.push_back({std::to_string(j), static_cast<int32_t>(j)});
    imageList_.setItems(images);
    // An image that cannot be read has no thumbnail; choosing it shows its error. The archive is
    // opened once for all of them.
    const Game& game = host_.game();
    const Episode& episode = host_.episode();
    const int32_t g = selectedGroup();
    std::unique_ptr<ByteSource> archive;
    try {
        archive = openGameFile(game.folder, kImageFileTemplate, episode.number);
    } catch (const RuntimeError&) {
    }
    for (int j = 0; j < imageList_.count(); ++j) {
        QListWidgetItem* item = imageList_.widget()->item(j);
        const ImageEntry& entry = group.images[static_cast<size_t>(j)];
        item->setToolTip(QStringLiteral("Image %1: %2 \u00d7 %3").arg(j).arg(entry.width).arg(entry.height));
        if (!archive) continue;
        try {
            item->setIcon(thumbnailOf(toQImage(toRgb(readImage(episode.groups, *archive, g, j), game.palette))));
        } catch (const RuntimeError&) {
        }
    }
    updateEditCommands();
    if (!images.empty()) imageList_.select(0);
}

void ImagesPanel::selectImage() {
    // Until this image is shown, currentBitmap_ holds no image of the current selection (it may
    // hold one of the same numbers from another episode or folder).
    currentGroup_ = currentImage_ = -1;
    const int32_t g = selectedGroup();
    const int32_t j = selectedImage();
    // Both the bitmap file and its picture are made before anything shown changes, so a
    // failure leaves the panel as it was.
    const Game& game = host_.game();
    const Episode& episode = host_.episode();
    Bytes bitmap;
    QImage shown;
    try {
        const IndexedImage image = readEpisodeImage(game.folder, episode, g, j);
        bitmap = bitmapFile(image, game.palette);
        shown = toQImage(toRgb(image, game.palette));
    } catch (const RuntimeError&) {
        // What stays on show must belong to what is selected: nothing, rather than the image
        // and the codes of the selection before.
        picture_->clearImage();
        codesView_->clear();
        throw;
    }
    currentBitmap_ = std::move(bitmap);
    currentGroup_ = g;
    currentImage_ = j;
    picture_->setImage(shown);
    picture_->repaint();
    codesView_->setPlainText(QString::fromStdString(codesText(groupAt(episode, g).codes)));
    const ImageEntry& entry = groupAt(episode, g).images[static_cast<size_t>(j)];
    detailsLabel_->setText(QString::fromStdString(imageDetailsText(g, j, entry)));
    setZoom(zoom());  // the label tells the factor fitting gives this image
    updateEditCommands();
    emit imageShown(g, j);
}

QWidget* ImagesPanel::firstList() const { return groupList_.widget(); }

int32_t ImagesPanel::selectedGroup() const { return groupList_.selectedData(); }

int32_t ImagesPanel::selectedImage() const { return imageList_.selectedIndex(); }

Bytes ImagesPanel::bitmapFileOf(int32_t group, int32_t image) const {
    if (group == currentGroup_ && image == currentImage_) return currentBitmap_;
    const Game& game = host_.game();
    return gf::bitmapFile(readEpisodeImage(game.folder, host_.episode(), group, image), game.palette);
}

Bytes ImagesPanel::imageFileOf(int32_t group, int32_t image, ImageFormat format) const {
    if (format == ImageFormat::Bmp) return bitmapFileOf(group, image);
    const Game& game = host_.game();
    return imageFile(readEpisodeImage(game.folder, host_.episode(), group, image), game.palette, format);
}

int ImagesPanel::shownFactor() const { return zoom() > 0 ? zoom() : fitFactor(); }

int ImagesPanel::fitFactor() const {
    const QImage& image = picture_->image();
    if (image.isNull()) return 1;
    const QRect box = picture_->contentsRect();
    const QRect fitted = fitImageRect(image.width(), image.height(), box.width(), box.height(), ImageView::kMaxZoom);
    return fitted.width() < image.width() ? 0 : fitted.width() / image.width();
}

bool ImagesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::Resize) showZoom();
    return Panel::eventFilter(watched, event);
}

void ImagesPanel::setZoom(int zoom) {
    picture_->setZoom(zoom);
    showZoom();
}

void ImagesPanel::showZoom() {
    const int zoom = this->zoom();
    const int factor = shownFactor();
    QString text = zoom > 0 ? QStringLiteral("Zoom %1\u00d7").arg(zoom) : QStringLiteral("Zoom: fit");
    if (zoom == 0 && picture_->hasImage())
        text += factor > 0 ? QStringLiteral(" (%1\u00d7)").arg(factor) : QStringLiteral(" (reduced)");
    zoomLabel_->setText(text);
    zoomOutButton_->setEnabled(factor > 1 || (zoom > 0 && fitFactor() == 0));
    zoomInButton_->setEnabled(zoom < ImageView::kMaxZoom);
}

void ImagesPanel::zoomIn() { setZoom(std::min(ImageView::kMaxZoom, shownFactor() + 1)); }

// Each step is one whole factor smaller than the picture shows now; below 1x only fitting is
// smaller, and only for an image that fitting reduces.
void ImagesPanel::zoomOut() {
    const int next = shownFactor() - 1;
    if (next >= 1)
        setZoom(next);
    else if (zoom() > 0 && fitFactor() == 0)
        setZoom(0);
}

void ImagesPanel::zoomToFit() { setZoom(0); }

void ImagesPanel::clear() {
    detailsLabel_->clear();
    picture_->clearImage();
    groupList_.clear();
    groupSummaries_.clear();
    imageList_.clear();
    updateEditCommands();
}

}  // namespace gf
