// The Walls/Sprites panel's controls and its group and image selections.
#include "ui/ImagesPanel.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "export/modExport.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/RuntimeError.h"
#include "picture/modPicture.h"

namespace gf {

namespace {

const ImageGroup& groupAt(const GameState& session, int32_t group) {
    if (group < 0 || group >= kGroupCount)
        throw RuntimeError(ErrSubscriptOutOfRange, "Subscript out of range: image group " +
                                                       std::to_string(group) + " (groups are 0 to " +
                                                       std::to_string(kGroupCount - 1) + ").");
    return session.Groups[static_cast<size_t>(group)];
}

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
      codesView_(new QPlainTextEdit(this)) {
    groupList_.widget()->setObjectName(QStringLiteral("groupList"));
    place(groupList_.widget(), layout::kGroupList);
    imageList_.widget()->setObjectName(QStringLiteral("imageList"));
    place(imageList_.widget(), layout::kImageList);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    place(picture_, layout::kPicture);
    codesLabel_->setObjectName(QStringLiteral("codesLabel"));
    place(codesLabel_, layout::kCodesLabel);
    codesView_->setObjectName(QStringLiteral("codesView"));
    codesView_->setReadOnly(true);
    place(codesView_, layout::kCodesView);
    codesView_->setFont(codesFont());
    // Narrow margins let the 90 codes fit the box without a scroll bar.
    codesView_->document()->setDocumentMargin(1);

    onSelect(groupList_, [this] { selectGroup(); });
    onSelect(imageList_, [this] { selectImage(); });
}

void ImagesPanel::selectGroup() {
    imageList_.Clear();
    const ImageGroup& group = groupAt(host_.session(), selectedGroup());
    for (size_t j = 0; j < group.Images.size(); ++j) imageList_.AddItem(std::to_string(j));
    if (imageList_.Count() > 0) imageList_.Select(0);
}

void ImagesPanel::selectImage() {
    // Until this image is shown, currentBitmap_ holds no image of the current selection (it may
    // hold one of the same numbers from another episode or folder).
    currentGroup_ = currentImage_ = -1;
    const int32_t g = selectedGroup();
    const int32_t j = selectedImage();
    // Both the bitmap file and its picture are made before anything shown changes, so a
    // failure leaves the panel as it was.
    Bytes bitmap = LoadImage(host_.session(), g, j);
    const std::unique_ptr<Picture> shown = BMPDataToPicture(bitmap);
    currentBitmap_ = std::move(bitmap);
    currentGroup_ = g;
    currentImage_ = j;
    picture_->setImage(shown->GetBitmap() ? toQImage(*shown->GetBitmap()) : QImage());
    picture_->repaint();
    codesView_->setPlainText(QString::fromStdString(CodesText(groupAt(host_.session(), g).Codes)));
}

int32_t ImagesPanel::selectedGroup() const { return SelectedItemData(groupList_); }

int32_t ImagesPanel::selectedImage() const { return imageList_.ListIndex(); }

Bytes ImagesPanel::bitmapFile(int32_t group, int32_t image) const {
    if (group == currentGroup_ && image == currentImage_) return currentBitmap_;
    return LoadImage(host_.session(), group, image);
}

void ImagesPanel::clear() {
    picture_->clearImage();
    groupList_.Clear();
    imageList_.Clear();
}

}  // namespace gf
