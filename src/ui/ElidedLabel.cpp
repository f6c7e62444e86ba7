// The eliding label: painted one line high, cut at its width.
#include "ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace gf {

// Draws the label's text shortened to its present width: painting uses shownText(), worked out
// afresh each time, while text() keeps the whole string. The Ignored horizontal policy lets a
// layout make the label narrower than its text.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return QSize(0, fontMetrics().height() + margins.top() + margins.bottom());
}

QSize ElidedLabel::sizeHint() const {
    // Shares its height with minimumSizeHint(), so both hints agree on one line.
    return QSize(QLabel::sizeHint().width(), minimumSizeHint().height());
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}

}  // namespace gf
