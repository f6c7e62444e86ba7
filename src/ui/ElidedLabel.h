// A one-line label that cuts its text short with "…" when it is wider than the label, the whole
// text then in its tool tip.
#pragma once

#include <QLabel>

namespace gf {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // One line high, and as narrow as the layout makes it: the text never widens the row.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text as painted at the label's width now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace gf
