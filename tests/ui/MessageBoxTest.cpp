// Tests of the window's message boxes as shown: wide enough for their title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "ui/MessageBox.h"

namespace gf::test {
namespace {

// Shows box offscreen as exec would size it, without waiting for a person.
void showWithoutWaiting(QMessageBox& box) {
    box.show();
    QApplication::processEvents();
}

// Export All's "Done" under the program's name: the toolkit alone sizes it by "Done" and the
// title bar cuts the name.
TEST(MessageBoxTest, AShortMessageIsWideEnoughForItsTitle) {
    const MessageRequest done{"Gloamfell Extractor", "Done", MessageIcon::None, MessageButtons::Ok, {}};
    const std::unique_ptr<QMessageBox> box = makeMessageBox(nullptr, done, QMessageBox::NoIcon, QMessageBox::Ok);
    showWithoutWaiting(*box);
    const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Gloamfell Extractor"));
    EXPECT_GE(box->width(), titleWidth + 100);
    EXPECT_EQ(box->windowTitle().toStdString(), "Gloamfell Extractor");
    EXPECT_EQ(box->text().toStdString(), "Done");
}

}  // namespace
}  // namespace gf::test
