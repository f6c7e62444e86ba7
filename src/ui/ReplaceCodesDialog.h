// Edit > Replace Codes: the plane, the code to replace and its replacement, this map or every map
// of the episode, and the count of the cells it will change, kept up to date as the user types.
#pragma once

#include <optional>

#include <QDialog>

#include "ui/UiServices.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace gf {

class ReplaceCodesDialog : public QDialog {
    Q_OBJECT
public:
    ReplaceCodesDialog(const ReplaceCodesRequest& request, QWidget* owner);

    ReplaceCodesChoice choice() const;
    QComboBox* planeChoice() const { return plane_; }
    QLineEdit* fromEdit() const { return from_; }
    QLineEdit* toEdit() const { return to_; }
    QRadioButton* thisMapButton() const { return thisMap_; }
    QRadioButton* everyMapButton() const { return everyMap_; }
    // "37 cells will change.", or why the choice cannot run.
    QLabel* countLabel() const { return count_; }
    // Whether OK is offered now.
    bool canRun() const;

private:
    void showCount();

    ReplaceCodesRequest request_;
    QComboBox* plane_;
    QLineEdit* from_;
    QLineEdit* to_;
    QRadioButton* thisMap_;
    QRadioButton* everyMap_;
    QLabel* count_;
    QDialogButtonBox* buttons_;
};

// Shows the dialog modally over owner; the choice, or nothing when cancelled.
std::optional<ReplaceCodesChoice> askReplaceCodes(QWidget* owner, const ReplaceCodesRequest& request);

}  // namespace gf
