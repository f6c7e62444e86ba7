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
    FocusOnShow(QWidget& window, QWidget* otherwise) : QObject(&window), window_(window), otherwise_(otherwise) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Show) {
            // Once the window system has the window: asked earlier, the request may be lost.
            // A window closed again before then stays closed.
            QTimer::singleShot(0, &window_, [this] {
                if (window_.isVisible()) bringToFront(window_);
            });
        } else if (event->type() == QEvent::Hide && !window_.isVisible()) {
            QWidget* owner = window_.parentWidget() ? window_.parentWidget()->window() : nullptr;
            if (owner != nullptr && owner->isVisible()) {
                QPointer<QWidget> back(owner);
                QPointer<QWidget> otherwise(otherwise_);
                QTimer::singleShot(0, owner, [back, otherwise] {
                    if (!back || !back->isVisible()) return;
                    // Without a window manager the keys fall to the screen's root when a window
                    // closes; asking for them back brings them to the window's last focus widget.
                    if (back->focusWidget() == nullptr && otherwise && otherwise->isVisible() &&
                        otherwise->window() == back)
                        otherwise->setFocus(Qt::OtherFocusReason);
                    back->activateWindow();
                });
            }
        }
        return false;
    }

private:
    QWidget& window_;
    QPointer<QWidget> otherwise_;
};

}  // namespace

void takeFocusWhenShown(QWidget& window, QWidget* otherwise) {
    window.installEventFilter(new FocusOnShow(window, otherwise));
}

void bringToFront(QWidget& window) {
    if (!window.isVisible()) window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace gf
