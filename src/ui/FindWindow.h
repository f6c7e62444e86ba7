// The window of Edit > Find: a plane and a code or a name, and every map and cell holding it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "mapview/CodeSearch.h"
#include "mapview/MapView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gf {

// Not modal: the results stay while the user looks at the maps. A result row per cell
// ("Map 3 (12, 40)") under a row per map with its count; choosing either shows the cell.
class FindWindow : public QDialog {
    Q_OBJECT
public:
    // search: the maps and cells of the episode holding the text on the plane; it raises a
    // run-time error for a bad code or name, or a map that cannot be read.
    using Search = std::function<std::vector<MapCodeMatches>(int plane, const std::string& text)>;
    FindWindow(Search search, QWidget* parent);

    QComboBox* planeChoice() const { return planeChoice_; }
    QLineEdit* codeText() const { return codeText_; }
    QPushButton* findButton() const { return findButton_; }
    QTreeWidget* results() const { return results_; }
    // What the last search found, or its error.
    QLabel* summary() const { return summary_; }

    // The names the text box offers for each plane, as the symbol file gives them.
    void setNames(const std::vector<std::string>& plane0, const std::vector<std::string>& plane1);
    // Runs the search of the plane and text chosen and lists what it found.
    void find();
    // Forgets the results: the maps they point into are gone.
    void clearResults();
    // Runs the search whose results are listed again, as the maps are now (after an edit, an undo
    // or a redo); nothing when none is listed.
    void searchAgain();

    // The row of a cell, "Map 3 (12, 40)".
    static QString cellText(int map, MapCellPos cell);

signals:
    // The user chose a result: map and cell to show.
    void cellChosen(int map, MapCellPos cell);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void offerNames();
    void choose(const QTreeWidgetItem* item);
    void showError(int number, const std::string& description);
    void search(int plane, const std::string& text);

    Search search_;
    std::vector<std::string> names_[2];
    QComboBox* planeChoice_;
    QLineEdit* codeText_;
    QPushButton* findButton_;
    QLabel* summary_;
    QTreeWidget* results_;
    // The plane and text of the search listed, none while nothing is.
    std::optional<std::pair<int, std::string>> listed_;
};

}  // namespace gf
