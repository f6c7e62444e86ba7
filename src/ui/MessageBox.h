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
// at the application's font and the title bar's buttons beside it. A path (a run without spaces
// that holds a / or \\) wider than kMessageTextWidth, which the box's lines could not hold, is
// elided in the middle to that width, and the box's details then begin with the whole text.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, const MessageRequest& request, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons);

// The widest path a message's text shows whole, in pixels at the application's font.
inline constexpr int kMessageTextWidth = 400;  // within the text width the toolkit gives a box beside its icon

// text with each path wider than width elided in the middle to width (QFontMetrics'
// elidedText); everything else stays as it is.
QString elideLongPaths(const QString& text, const QFontMetrics& metrics, int width);

// The least width of a box whose title is title: the title's text width at the application's font
// and room for the title bar's icon and buttons.
int messageBoxWidthForTitle(const QString& title);

}  // namespace gf
