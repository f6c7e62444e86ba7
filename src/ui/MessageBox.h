// The window's message boxes made from a request: sized so that their title shows whole, long paths
// elided in the middle.
#pragma once

#include <memory>

#include <QFontMetrics>
#include <QMessageBox>

#include "ui/UiServices.h"

namespace gf {

// A message box of request's title, text and details with icon and buttons over owner, not yet
// shown. The toolkit sizes a box by its text alone: a short text ("Done") would cut the title
// ("Gloamfell Extractor") in the title bar, so the box is at least as wide as the title's text
// at the application's font and the title bar's buttons beside it. A line of the text wider than
// kMessageTextWidth has its paths (runs without spaces that hold a / or \\) elided in the middle
// until it fits, and the box's details then begin with the whole text.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, const MessageRequest& request, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons);

// The widest line of a message's text, in pixels at the application's font, before its paths
// are elided.
inline constexpr int kMessageTextWidth = 560;

// text with the paths of each line wider than width elided in the middle (QFontMetrics'
// elidedText) until the line fits, where eliding can make it fit; other lines stay as they are.
QString elideLongPaths(const QString& text, const QFontMetrics& metrics, int width);

// The least width of a box whose title is title: the title's text width at the application's font
// and room for the title bar's icon and buttons.
int messageBoxWidthForTitle(const QString& title);

}  // namespace gf
