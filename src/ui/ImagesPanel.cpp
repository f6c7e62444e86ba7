// The Walls/Sprites panel's controls and its group and image selections.
#include "ui/ImagesPanel.h"

#include <algorithm>

#include <QBoxLayout>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextDocument>

#include "export/Export.h"
#include "gamedata/ImageArchive.h"
#include "base/RuntimeError.h"
#include "picture/BitmapFile.h"

namespace gf {

namespace {

const ImageGroup& groupAt(const GameSession& session, int32_t group) {
    if (group < 0 || group >= kGroupCount)
        throw RuntimeError(ErrorKind::BadValue, "Subscript out of range: image group " +
                                                       std::to_string(group) + " (groups are 0 to " +
                                                       std::to_string(kGroupCount - 1) + ").");
    return session.groups[static_cast<size_t>(group)];
}

// "Group 7, image 2: 64 × 64 pixels" and on a second line "data offset 4106, extra values 0 and 5".
std::string imageDetailsText(int32_t group, int32_t image, const ImageEntry& entry) {
    return "Group " + std::to_string(group) + ", image " + std::to_string(image) + ": " +
           std::to_string(entry.width) + " \u00d7 " + std::to_string(entry.height) + " pixels\ndata offset " +
           std::to_string(entry.dataOffset) + ", extra values " + std::to_string(entry.extra1) + " and " +
           std::to_string(entry.extra2);
}

// The widths the columns open with: the two lists, and the picture with what is under it.
constexpr int kGroupListWidth = 81;
constexpr int kImageListWidth = 41;
constexpr int kShownColumnWidth = 711;
// The codes box holds the 90 codes, eight to a line, without a scroll bar; a gap parts it from
// the picture.
constexpr QSize kCodesViewSize(321, 173);
constexpr int kCodesGap = 27;
// Room under the zoom buttons, as the panel always had; the picture takes the rest.
constexpr int kBottomGap = 37;
constexpr int kZoomButtonWidth = 32;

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
      groupList_(this),
      imageList_(this),
      picture_(new PictureBox(PictureBox::Scaling::FitWhole, this)),
      codesLabel_(new QLabel(QString::fromUtf8(layout::kCodesCaption), this)),
      codesView_(new QPlainTextEdit(this)),
      detailsLabel_(new QLabel(this)),
      zoomOutButton_(new QPushButton(QStringLiteral("\u2212"), this)),
      zoomInButton_(new QPushButton(QStringLiteral("+"), this)),
      zoomFitButton_(new QPushButton(QStringLiteral("Fit"), this)),
      zoomLabel_(new QLabel(this)) {
    groupList_.widget()->setObjectName(QStringLiteral("groupList"));
    // The narrow list opens wide enough to show the longest group name whole.
    addColumn(groupList_.widget(), kGroupListWidth, false);
    const int groupListWidth = std::max(kGroupListWidth, groupList_.widthFor(QStringLiteral("Group 511")));
    setOpeningWidth(0, groupListWidth);
    imageList_.widget()->setObjectName(QStringLiteral("imageList"));
    addColumn(imageList_.widget(), kImageListWidth, false);

    // Right of the lists, one under the other: the picture, which takes what a larger window
    // gains, the codes, the image's details and the zoom.
    QBoxLayout* shown = addStackColumn(kShownColumnWidth - (groupListWidth - kGroupListWidth), true);
    shown->setSpacing(8);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picture_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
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
                   {zoomFitButton_, "zoomFit", "Whole factor that fits (Ctrl+0)"}};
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
    shown->addSpacing(kBottomGap);
    // The factor fitting gives depends on the picture's size, which the window's size sets.
    picture_->installEventFilter(this);
    connect(zoomOutButton_, &QPushButton::clicked, this, [this] { zoomOut(); });
    connect(zoomInButton_, &QPushButton::clicked, this, [this] { zoomIn(); });
    connect(zoomFitButton_, &QPushButton::clicked, this, [this] { zoomToFit(); });
    connect(picture_, &PictureBox::zoomWheel, this, [this](int steps) {
        for (; steps > 0; --steps) zoomIn();
        for (; steps < 0; ++steps) zoomOut();
    });
    setZoom(0);

    onSelect(groupList_, [this] { selectGroup(); });
    onSelect(imageList_, [this] { selectImage(); });
}

void ImagesPanel::listGroups(const ListItems& groups) {
    groupList_.setItems(groups);
    if (!groups.empty()) groupList_.select(0);
}

void ImagesPanel::selectGroup() {
    // The old images go first, so a group that cannot be listed leaves none of them.
    imageList_.clear();
    const ImageGroup& group = groupAt(host_.session(), selectedGroup());
    ListItems images;
    for (size_t j = 0; j < group.images.size(); ++j)
        images.push_back({std::to_string(j), static_cast<int32_t>(j)});
    imageList_.setItems(images);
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
    const GameSession& session = host_.session();
    Bytes bitmap;
    QImage shown;
    try {
        const IndexedImage image = readImage(session, g, j);
        bitmap = bitmapFile(image, session.palette);
        shown = toQImage(toRgb(image, session.palette));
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
    codesView_->setPlainText(QString::fromStdString(codesText(groupAt(session, g).codes)));
    const ImageEntry& entry = groupAt(session, g).images[static_cast<size_t>(j)];
    detailsLabel_->setText(QString::fromStdString(imageDetailsText(g, j, entry)));
    setZoom(zoom());  // the label tells the factor fitting gives this image
    emit imageShown(g, j);
}

int32_t ImagesPanel::selectedGroup() const { return groupList_.selectedData(); }

int32_t ImagesPanel::selectedImage() const { return imageList_.selectedIndex(); }

Bytes ImagesPanel::bitmapFileOf(int32_t group, int32_t image) const {
    if (group == currentGroup_ && image == currentImage_) return currentBitmap_;
    const GameSession& session = host_.session();
    return gf::bitmapFile(readImage(session, group, image), session.palette);
}

Bytes ImagesPanel::imageFileOf(int32_t group, int32_t image, ImageFormat format) const {
    if (format == ImageFormat::Bmp) return bitmapFileOf(group, image);
    const GameSession& session = host_.session();
    return imageFile(readImage(session, group, image), session.palette, format);
}

int ImagesPanel::shownFactor() const { return zoom() > 0 ? zoom() : fitFactor(); }

int ImagesPanel::fitFactor() const {
    const QImage& image = picture_->image();
    if (image.isNull()) return 1;
    const QRect box = picture_->contentsRect();
    const QRect fitted = fitImageRect(image.width(), image.height(), box.width(), box.height());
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
    zoomInButton_->setEnabled(zoom < PictureBox::kMaxZoom);
}

void ImagesPanel::zoomIn() { setZoom(std::min(PictureBox::kMaxZoom, shownFactor() + 1)); }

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
    imageList_.clear();
}

}  // namespace gf
