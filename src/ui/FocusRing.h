// A ring in the highlight colour along the inside edge of a widget, shown while another widget
// has the keyboard focus: a focus mark for a view whose own pixels must stay as drawn.
#pragma once

#include <QWidget>

namespace gf {

class FocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 2;

    // Lies over the edge of around (its parent) and shows while focused has the focus.
    FocusRing(QWidget* focused, QWidget* around);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitAround();

    QWidget* focused_;
};

}  // namespace gf
