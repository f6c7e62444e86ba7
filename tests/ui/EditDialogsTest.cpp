// The real dialogs the edits ask through, answered from a timer as a user would: the buttons give
// the answers they say, and what the window hands them is what they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "fixtures/TempDir.h"
#include "ui/EditDialogs.h"

namespace gf::test {
namespace {

// Runs act on the modal dialog once one of type Dialog is open; closes whatever is still open
// after a while, so that a dialog that never appears fails the test rather than holding it. The
// timers go with the object returned, at the end of the dialog's test.
template <typename Dialog = QDialog>
std::unique_ptr<QObject> whenOpen(const std::function<void(QWidget*)>& act) {
    // The caller has to keep the returned guard alive across the ask call: it owns the polling
    // timer, so dropping it early would leave the dialog unanswered.
    auto guard = std::make_unique<QObject>();
    auto* timer = new QTimer(guard.get());
    // act is captured by copy because the ticks come after whenOpen has returned, when the
    // caller's temporary function is gone.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // The cast gives null both when no modal widget is up and when it is of another type;
        // either way the next tick, 10 ms later, tries again.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        // Stopped before act runs, so that no later tick can answer the same dialog twice.
        timer->stop();
        act(dialog);
    });
    timer->start(10);
    // With guard as its context, the timeout dies with it and cannot reject a later test's dialog.
    // It casts to QDialog, not Dialog, so a modal dialog of an unexpected type is closed too.
    QTimer::singleShot(5000, guard.get(), [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    return guard;
}

RgbImage picture(int width, int height) { return RgbImage(width, height); }

TEST(EditDialogsTest, TheUnsavedEditsBoxAnswersWhatItsButtonsSay) {
    const struct {
        QMessageBox::StandardButton button;
        UnsavedChoice answer;
    } cases[] = {{QMessageBox::Save, UnsavedChoice::Save},
                 {QMessageBox::Discard, UnsavedChoice::Discard},
                 {QMessageBox::Cancel, UnsavedChoice::Cancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        QString shown;
        // Starts false, so the check after the call also fails if the box never appeared.
        bool saveIsDefault = false;
        const auto open = whenOpen<QMessageBox>([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            shown = box->text();
            saveIsDefault = box->defaultButton() == box->button(QMessageBox::Save);
            box->button(c.button)->click();
        });
        // The request carries MessageButtons::Ok, yet Save, Discard and Cancel are expected on the
        // box whatever that field says.
        const UnsavedChoice answer =
            askUnsavedEdits(nullptr, {"Gloamfell Extractor", "Edits not saved.", MessageIcon::None, MessageButtons::Ok, {}});
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(shown.toStdString(), "Edits not saved.");
        EXPECT_TRUE(saveIsDefault);
    }
}

TEST(EditDialogsTest, ThePictureDialogShowsItsTextAndAnswersOkOrCancel) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        QString text;
        const auto open = whenOpen([&](QWidget* dialog) {
            // A missing label leaves text empty, and the comparison after the call then fails
            // without a null pointer being followed.
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("pictureText"))) text = label->text();
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            // A failed ASSERT here leaves only the lambda; the dialog then stays open until the
            // five-second timeout rejects it.
            ASSERT_NE(buttons, nullptr);
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        EXPECT_EQ(askAcceptPicture(nullptr, {"Replace Image", "6 of 12 pixels changed colour", picture(3, 2), picture(4, 3)}),
                  ok);
        EXPECT_EQ(text.toStdString(), "6 of 12 pixels changed colour");
    }
}

TEST(EditDialogsTest, TheTextAndChoiceDialogsGiveWhatWasTypedOrChosenAndNothingOnCancel) {
    auto open = whenOpen([](QWidget* dialog) {
        auto* edit = dialog->findChild<QPlainTextEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->toPlainText().toStdString(), "0x01 0x02");
        edit->setPlainText(QStringLiteral("0x0A\n0x0B"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The text comes back as typed, line break included: two bytes are accepted here although the
    // prompt speaks of 90.
    EXPECT_EQ(askText(nullptr, {"Code Bytes", "The 90 code bytes", "0x01 0x02"}), std::optional<std::string>("0x0A\n0x0B"));
    // The assignment deletes the previous guard, and with it the timeout still pending from the
    // first dialog.
    open = whenOpen([](QWidget* dialog) { dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); });
    // Cancel gives nullopt even though the editor still holds its initial text.
    EXPECT_EQ(askText(nullptr, {"Code Bytes", "The 90 code bytes", "0x01"}), std::nullopt);

    open = whenOpen([](QWidget* dialog) {
        auto* box = dialog->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->currentIndex(), 1);
        EXPECT_EQ(box->count(), 3);
        box->setCurrentIndex(2);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The answer is a position in the list, not a group number: 2 stands for "Group 6". It differs
    // from the preselected 1, so handing back the initial index would fail.
    EXPECT_EQ(askChoice(nullptr, {"Add Group", "The empty slot", {"Group 3", "Group 4", "Group 6"}, 1}), std::optional<int>(2));
    open = whenOpen([](QWidget* dialog) { dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); });
    // Index 0 is a valid choice, so cancelling has to be told apart from it by nullopt.
    EXPECT_EQ(askChoice(nullptr, {"Add Group", "The empty slot", {"Group 3"}, 0}), std::nullopt);
}

TEST(EditDialogsTest, TheOpenDialogOffersTheFiltersAndGivesTheFileChosen) {
    TempDir dir;
    dir.writeText("wall.png", "not really");
    QStringList filters;
    QString title;
    auto open = whenOpen<QFileDialog>([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        filters = files->nameFilters();
        title = files->windowTitle();
        files->selectFile(QString::fromStdString(dir.file("wall.png")));
        // accept is protected in QFileDialog, so it is invoked by name as a slot; the compiler
        // does not check that string.
        QMetaObject::invokeMethod(files, "accept");
    });
    EXPECT_EQ(askOpenFileName(nullptr, "Pictures (*.png *.bmp);;All Files (*)", "Replace Image", dir.path()),
              dir.file("wall.png"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Pictures (*.png *.bmp)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(title.toStdString(), "Replace Image");
    open = whenOpen<QFileDialog>([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    // Here cancelling gives an empty string, unlike the nullopt of askText and askChoice.
    EXPECT_EQ(askOpenFileName(nullptr, "All Files (*)", "Replace Sound", dir.path()), "");
}

}  // namespace
}  // namespace gf::test
