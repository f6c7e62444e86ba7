// Tests of the window's message boxes as shown: wide enough for their title, long paths elided.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>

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

// A path far wider than the box is shortened in its middle: the start of the line, the path's
// beginning and its file's name stay, and the details hold the whole text.
TEST(MessageBoxTest, ALongPathIsElidedInTheMiddleAndTheDetailsHoldItWhole) {
    QString folder = QStringLiteral("/home/user");
    for (int i = 0; i < 40; ++i) folder += QStringLiteral("/folder%1").arg(i);
    const QString path = folder + QStringLiteral("/Song 003.wav");
    const std::string text = "Cannot write " + path.toStdString() + "\r\nThe disk is full.";
    const MessageRequest request{"Gloamfell Extractor", text, MessageIcon::Stop, MessageButtons::Ok, "Error 61"};
    const std::unique_ptr<QMessageBox> box = makeMessageBox(nullptr, request, QMessageBox::Critical, QMessageBox::Ok);
    const QString whole = QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = box->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    const QFontMetrics metrics(QApplication::font());
    const QStringList words = lines[0].split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 4);  // "Cannot", "write", the path to "Song", "003.wav"
    EXPECT_LE(metrics.horizontalAdvance(words[2]), kMessageTextWidth);
    EXPECT_GT(metrics.horizontalAdvance(words[2]), kMessageTextWidth - metrics.horizontalAdvance(QStringLiteral("folder00")));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Cannot write /home/user/folder0"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QChar(0x2026))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" 003.wav"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1].toStdString(), "The disk is full.");
    EXPECT_EQ(box->detailedText().toStdString(), whole.toStdString() + "\n\nError 61");
}

// Texts that fit keep every character, and get no details of their own.
TEST(MessageBoxTest, TextsThatFitAreShownAsTheyAre) {
    const struct {
        std::string text, details;
    } cases[] = {
        {"6 files written to /tmp/out", ""},
        {"Cannot read /games/gf/IMG.2\r\nError 53", "more"},
        {"a line with no path " + std::string(300, 'x'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const MessageRequest request{"Gloamfell Extractor", c.text, MessageIcon::None, MessageButtons::Ok, c.details};
        const std::unique_ptr<QMessageBox> box = makeMessageBox(nullptr, request, QMessageBox::NoIcon, QMessageBox::Ok);
        EXPECT_EQ(box->text(), QString::fromStdString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(box->detailedText().toStdString(), c.details);
    }
}

}  // namespace
}  // namespace gf::test
