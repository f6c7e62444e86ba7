// The find window's controls, the listing of what a search found and the choice of a result.
#include "ui/FindWindow.h"

#include <algorithm>
#include <new>

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTreeWidget>

#include "base/RuntimeError.h"

namespace gf {

namespace {

// The last enumerator counts the columns and sizes the tree, so a new column goes before it.
enum ResultColumn { kWhereColumn, kCellsColumn, kResultColumns };
// Map rows and cell rows both carry these two roles in the Where column, so choose() can read a
// row without asking which kind it is.
constexpr int kMapRole = Qt::UserRole;
constexpr int kCellRole = Qt::UserRole + 1;  // 64y + x

// Serves both a map row's count and the summary's total: 1 gives "1 cell", 12 gives "12 cells".
QString cellCount(size_t cells) { return QStringLiteral("%1 %2").arg(cells).arg(cells == 1 ? "cell" : "cells"); }

}  // namespace

FindWindow::FindWindow(Search search, QWidget* parent)
    : QDialog(parent),
      search_(std::move(search)),
      planeChoice_(new QComboBox(this)),
      codeText_(new QLineEdit(this)),
      findButton_(new QPushButton(QStringLiteral("&Find"), this)),
      summary_(new QLabel(this)),
      results_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("findWindow"));
    setWindowTitle(QStringLiteral("Find"));
    planeChoice_->setObjectName(QStringLiteral("findPlane"));
    planeChoice_->addItems({QStringLiteral("Plane 0"), QStringLiteral("Plane 1")});
    codeText_->setObjectName(QStringLiteral("findText"));
    codeText_->setPlaceholderText(QStringLiteral("12, 0x0C or a name"));
    codeText_->setClearButtonEnabled(true);
    // Wide enough for its hint whole, beside the clear button, which takes a small icon and a margin.
    QStyleOptionFrame frame;
    // Gives the style the box's own state and font metrics, so that the frame it adds around the
    // hint fits this widget.
    frame.initFrom(codeText_);
    const int clearButton = 2 * style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, codeText_);
    const int hintWidth = codeText_->fontMetrics().horizontalAdvance(codeText_->placeholderText()) + clearButton;
    codeText_->setMinimumWidth(
        style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(hintWidth, codeText_->fontMetrics().height()),
                                  codeText_).width());
    // The list starts empty and offerNames() fills it. That method casts the completer's model
    // back to QStringListModel, so another kind of model here means changing the cast too.
    auto* completer = new QCompleter(new QStringListModel(this), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    codeText_->setCompleter(completer);
    findButton_->setObjectName(QStringLiteral("findButton"));
    findButton_->setDefault(true);
    summary_->setObjectName(QStringLiteral("findSummary"));
    // Error descriptions are shown here, and plain text keeps any markup characters in them as
    // written.
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    results_->setObjectName(QStringLiteral("findResults"));
    results_->setColumnCount(kResultColumns);
    results_->setHeaderLabels({QStringLiteral("Where"), QStringLiteral("Cells")});
    // Spares the view from measuring every row, which counts when a code fills thousands of cells.
    // It holds because every row is a single line in the same font.
    results_->setUniformRowHeights(true);
    results_->header()->setSectionResizeMode(kWhereColumn, QHeaderView::Stretch);
    // Otherwise the last column, Cells, would also take spare width that is meant for Where.
    results_->header()->setStretchLastSection(false);

    auto* planeLabel = new QLabel(QStringLiteral("&Plane:"), this);
    planeLabel->setBuddy(planeChoice_);
    auto* textLabel = new QLabel(QStringLiteral("&Code or name:"), this);
    textLabel->setBuddy(codeText_);
    auto* grid = new QGridLayout(this);
    grid->addWidget(planeLabel, 0, 0);
    grid->addWidget(planeChoice_, 0, 1);
    grid->addWidget(textLabel, 1, 0);
    grid->addWidget(codeText_, 1, 1);
    grid->addWidget(findButton_, 1, 2);
    grid->addWidget(summary_, 2, 0, 1, 3);
    grid->addWidget(results_, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    // At least as wide as the controls need before it is shown, so it is placed by its real size.
    resize(std::max(360, minimumSizeHint().width()), 420);

    connect(findButton_, &QPushButton::clicked, this, [this] { find(); });
    connect(codeText_, &QLineEdit::returnPressed, this, [this] { find(); });
    connect(planeChoice_, &QComboBox::currentIndexChanged, this, [this] { offerNames(); });
    // Follows the current row rather than clicks, so moving through the list with the arrow keys
    // shows each cell too.
    connect(results_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { choose(item); });
}

// Replaces the names of both planes but offers only those of the plane now chosen; results already
// listed stay.
void FindWindow::setNames(const std::vector<std::string>& plane0, const std::vector<std::string>& plane1) {
    names_[0] = plane0;
    names_[1] = plane1;
    offerNames();
}

void FindWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Ready for typing, what was typed before chosen to be typed over.
    codeText_->setFocus(Qt::OtherFocusReason);
    codeText_->selectAll();
}

// Any index but 1, also the -1 of a box without a choice, falls back to plane 0, so the array is
// never read out of bounds.
void FindWindow::offerNames() {
    QStringList names;
    for (const std::string& name : names_[planeChoice_->currentIndex() == 1 ? 1 : 0])
        names.append(QString::fromStdString(name));
    static_cast<QStringListModel*>(codeText_->completer()->model())->setStringList(names);
}

QString FindWindow::cellText(int map, MapCellPos cell) {
    return QStringLiteral("Map %1 (%2, %3)").arg(map).arg(cell.x).arg(cell.y);
}

void FindWindow::find() { search(planeChoice_->currentIndex(), codeText_->text().toStdString()); }

void FindWindow::searchAgain() {
    if (!listed_) return;
    // Must be a copy: search() begins with clearResults(), which resets listed_, and a reference
    // into it would dangle before the search ran.
    const auto [plane, text] = *listed_;
    search(plane, text);
}

// Old results go first, so a failed search leaves its error alone in the window and listed_ empty;
// searchAgain() then does nothing until another search succeeds.
void FindWindow::search(int plane, const std::string& text) {
    clearResults();
    std::vector<MapCodeMatches> found;
    // This runs from Qt signal handlers, which exceptions must not leave, so each failure becomes
    // a summary text. bad_alloc is caught before std::exception, its base, which would otherwise
    // take it.
    try {
        found = search_(plane, text);
    } catch (const RuntimeError& error) {
        showError(errorNumber(error), error.description());
        return;
    } catch (const std::bad_alloc&) {
        showError(errorNumber(ErrorKind::OutOfMemory), "Out of memory");
        return;
    } catch (const std::exception& error) {
        showError(errorNumber(ErrorKind::Internal), std::string("Internal error: ") + error.what());
        return;
    }
    size_t cells = 0;
    QList<QTreeWidgetItem*> maps;
    for (const MapCodeMatches& match : found) {
        // Built without a parent, with its cell rows beneath it; the tree takes ownership when all
        // maps are added together after the loop.
        auto* mapRow = new QTreeWidgetItem({QStringLiteral("Map %1").arg(match.map), cellCount(match.cells.size())});
        mapRow->setData(kWhereColumn, kMapRole, match.map);
        // Choosing a map row shows its first cell. front() requires every match to hold at least
        // one cell.
        mapRow->setData(kWhereColumn, kCellRole, match.cells.front());
        mapRow->setTextAlignment(kCellsColumn, Qt::AlignRight | Qt::AlignVCenter);
        for (const int cell : match.cells) {
            // With a map side of 64, cell 2572 gives x = 2572 % 64 = 12 and y = 2572 / 64 = 40.
            auto* cellRow = new QTreeWidgetItem(mapRow, {cellText(match.map, {cell % kMapSide, cell / kMapSide})});
            cellRow->setData(kWhereColumn, kMapRole, match.map);
            cellRow->setData(kWhereColumn, kCellRole, cell);
        }
        cells += match.cells.size();
        maps.append(mapRow);
    }
    results_->addTopLevelItems(maps);
    results_->expandAll();
    // Remembered even when nothing was found, so that searchAgain() can pick up cells that a later
    // edit brings in.
    listed_.emplace(plane, text);
    if (found.empty())
        summary_->setText(QStringLiteral("No map holds it."));
    else
        summary_->setText(QStringLiteral("%1 on %2 %3.").arg(cellCount(cells)).arg(found.size()).arg(found.size() == 1 ? "map" : "maps"));
}

void FindWindow::showError(int number, const std::string& description) {
    // Said here rather than in a message box: the user is typing and will try again.
    summary_->setText(QStringLiteral("Error %1: %2").arg(number).arg(QString::fromStdString(description)));
}

void FindWindow::clearResults() {
    // Emptying the list moves its current row; that is no choice of the user's.
    const QSignalBlocker quiet(results_);
    results_->clear();
    summary_->clear();
    // Without this, searchAgain() would fill the list again after the results were dropped.
    listed_.reset();
}

// The item is null when the tree no longer has a current row, which is no choice. Otherwise the
// packed cell is split as search() does for the row's text, so the cell shown is the one the row
// names.
void FindWindow::choose(const QTreeWidgetItem* item) {
    if (item == nullptr) return;
    const int cell = item->data(kWhereColumn, kCellRole).toInt();
    emit cellChosen(item->data(kWhereColumn, kMapRole).toInt(), {cell % kMapSide, cell / kMapSide});
}

}  // namespace gf
