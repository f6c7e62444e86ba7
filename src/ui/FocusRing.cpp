// The focus ring: a masked child that follows its parent's size and another widget's focus.
#include "ui/FocusRing.h"

#include <QEvent>
#include <QRegion>

namespace gf {

FocusRing::FocusRing(QWidget* focused, QWidget* around) : QWidget(around), focused_(focused) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Only the ring is part of the widget: what lies inside it shows through untouched.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
    setPalette(colours);
    around->installEventFilter(this);
    focused->installEventFilter(this);
    fitAround();
    setVisible(focused->hasFocus());
}

void FocusRing::fitAround() {
    const QRect whole = parentWidget()->rect();
    setGeometry(whole);
    setMask(QRegion(whole).subtracted(
        QRegion(whole.adjusted(kThickness, kThickness, -kThickness, -kThickness))));
    raise();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) fitAround();
    if (watched == focused_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        setVisible(event->type() == QEvent::FocusIn);
        // Above the widget it marks, which may have been set into the parent after the ring.
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace gf
