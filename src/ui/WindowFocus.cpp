// Prompts that take the keyboard focus when they open and hand it back when they close.
#include "ui/WindowFocus.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace gf {

namespace {

class FocusOnShow : public QObject {
public:
    explicit FocusOnShow(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Show) {
            // Once the window system has the window: asked earlier, the request may be lost.
            QTimer::singleShot(0, &window_, [this] { bringToFront(window_); });
        } else if (event->type() == QEvent::Hide && !window_.isVisible()) {
            QWidget* owner = window_.parentWidget() ? window_.parentWidget()->window() : nullptr;
            if (owner != nullptr && owner->isVisible()) {
                QPointer<QWidget> back(owner);
                QTimer::singleShot(0, owner, [back] {
                    if (back && back->isVisible()) back->activateWindow();
                });
            }
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void takeFocusWhenShown(QWidget& window) { window.installEventFilter(new FocusOnShow(window)); }

void bringToFront(QWidget& window) {
    if (!window.isVisible()) window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace gf
