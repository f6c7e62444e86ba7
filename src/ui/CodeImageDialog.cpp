// The code image dialog: a group list beside a strip of thumbnails, a transparent index on plane 1.
#include "ui/CodeImageDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/QtImage.h"

namespace gf {

namespace {

constexpr int kThumbnailSide = 64;

}  // namespace

// The signals are connected before the starting choice is set, so setting the group's row is what
// fills the thumbnails. The group number returned is the data kept on that row, not the row
// itself, while the image number is the row in the thumbnail list.
std::optional<CodeImage> askCodeImage(QWidget* owner, const CodeImageRequest& request) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    auto* groups = new QListWidget(&dialog);
    groups->setObjectName(QStringLiteral("codeImageGroups"));
    auto* images = new QListWidget(&dialog);
    images->setObjectName(QStringLiteral("codeImageThumbnails"));
    images->setViewMode(QListView::IconMode);
    images->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    images->setGridSize(QSize(kThumbnailSide + 16, kThumbnailSide + 24));
    images->setResizeMode(QListView::Adjust);
    images->setMovement(QListView::Static);
    images->setMinimumSize(4 * (kThumbnailSide + 16) + 24, 2 * (kThumbnailSide + 24) + 8);
    for (const ListItem& item : request.groups) {
        auto* row = new QListWidgetItem(QString::fromStdString(item.text), groups);
        row->setData(Qt::UserRole, item.data);
    }
    auto* leaveOut = new QCheckBox(QStringLiteral("Leave out palette index"), &dialog);
    auto* index = new QSpinBox(&dialog);
    index->setRange(0, 255);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    const auto showGroup = [&] {
        images->clear();
        const QListWidgetItem* group = groups->currentItem();
        if (group == nullptr) return;
        const std::vector<QImage> thumbnails = request.thumbnails(group->data(Qt::UserRole).toInt());
        for (size_t k = 0; k < thumbnails.size(); ++k) {
            // An image without a thumbnail still gets its numbered row, only with no icon:
            // skipping it would shift the rows after it, and the row is returned as the image
            // number.
            auto* item = new QListWidgetItem(QString::number(k), images);
            if (!thumbnails[k].isNull()) item->setIcon(untintedIcon(thumbnails[k]));
        }
        if (images->count() > 0) images->setCurrentRow(0);
    };
    QObject::connect(groups, &QListWidget::currentRowChanged, &dialog, showGroup);
    // A group without images leaves nothing current, and OK stays disabled.
    const auto allowOk = [&] { buttons->button(QDialogButtonBox::Ok)->setEnabled(images->currentItem() != nullptr); };
    QObject::connect(images, &QListWidget::currentRowChanged, &dialog, allowOk);
    QObject::connect(leaveOut, &QCheckBox::toggled, index, &QSpinBox::setEnabled);

    int startGroup = 0;
    // Row 0 is used without a current choice, or when its group is not listed.
    for (int row = 0; row < groups->count(); ++row)
        if (request.current && groups->item(row)->data(Qt::UserRole).toInt() == request.current->group) startGroup = row;
    groups->setCurrentRow(startGroup);
    // Must follow the choice of the group, which fills this list; a number past its end leaves
    // image 0 chosen.
    if (request.current && request.current->image < images->count()) images->setCurrentRow(request.current->image);
    leaveOut->setChecked(request.current ? request.current->transparent.has_value() : true);
    index->setValue(request.current && request.current->transparent ? *request.current->transparent : 0);
    // toggled is sent only on a change: a box that starts unchecked and stays so would leave the
    // index enabled.
    index->setEnabled(leaveOut->isChecked());
    // An empty thumbnail list sends no row change, so the button's first state is set by hand.
    allowOk();

    auto* lists = new QHBoxLayout;
    lists->addWidget(groups, 1);
    lists->addWidget(images, 3);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(lists, 1);
    if (request.plane == 1) {
        auto* transparent = new QHBoxLayout;
        transparent->addWidget(leaveOut);
        transparent->addWidget(index);
        transparent->addStretch(1);
        layout->addLayout(transparent);
    } else {
        // Outside the layout but still children of the dialog, these would be drawn over its
        // corner if not hidden.
        leaveOut->hide();
        index->hide();
    }
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || groups->currentItem() == nullptr || images->currentItem() == nullptr)
        return std::nullopt;
    CodeImage chosen{groups->currentItem()->data(Qt::UserRole).toInt(), images->currentRow(), std::nullopt};
    // The box can be checked on other planes too, where it is hidden, so the plane is tested
    // again. The range 0 to 255 fits the cast.
    if (request.plane == 1 && leaveOut->isChecked()) chosen.transparent = static_cast<uint8_t>(index->value());
    return chosen;
}

}  // namespace gf
