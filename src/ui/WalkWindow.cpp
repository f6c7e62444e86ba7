// The walk window: keys to steps and turns of the core's eye, frames shown through the palette.
#include "ui/WalkWindow.h"

#include <cmath>
#include <cstring>

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace gf {

// Shows a map as seen by an eye standing in it, and moves that eye with the keys. walkFrom,
// setSession, step and turn each change the scene or the eye and then call draw, which renders a
// frame, copies its palette indices into image_ and has picture_ repaint from that same QImage,
// held by reference. After session_ changes, readScene must run before draw, since it loads the
// scene and the colour table. map_ is -1 before the first walk and after setSession drops the map;
// step, turn and setSession then do nothing.
WalkPicture::WalkPicture(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(kWalkDefaultWidth / 4, kWalkDefaultHeight / 4);
}

QSize WalkPicture::sizeHint() const { return QSize(kWalkDefaultWidth, kWalkDefaultHeight); }

QRect WalkPicture::imageArea() const {
    if (image_.isNull()) return QRect();
    // An image of 640 by 400 in a widget of 1000 by 500 is shown at 800 by 500, with 100 columns
    // free on either side.
    const QSize shown = image_.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void WalkPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WA_OpaquePaintEvent stops Qt from clearing the background, so the bars around the frame must
    // be painted here or they would keep stale pixels.
    painter.fillRect(rect(), Qt::black);
    if (image_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(imageArea(), image_);
}

// The initialisers depend on the order of the members in the class: renderer_ gives image_ its
// size, and image_ must exist before picture_ refers to it.
WalkWindow::WalkWindow(QWidget* parent)
    : QDialog(parent),
      image_(renderer_.width(), renderer_.height(), QImage::Format_Indexed8),
      picture_(new WalkPicture(image_, this)),
      place_(new QLabel(this)) {
    setObjectName(QStringLiteral("walkWindow"));
    picture_->setObjectName(QStringLiteral("walkPicture"));
    place_->setObjectName(QStringLiteral("walkPlace"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(picture_, 1);
    column->addWidget(place_);
    // The keys are the window's: nothing in it takes them.
    picture_->setFocusPolicy(Qt::NoFocus);
    place_->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
}

void WalkWindow::walkFrom(const Session& session, int map, MapCellPos cell) {
    session_ = session;
    folder_ = session.game().folder.path();
    episode_ = session.episode().number;
    map_ = map;
    eye_ = eyeAtCell(cell.x, cell.y, kStartAngle);
    readScene();
    // The map number is padded to two digits: episode 1, map 3 gives "Walk: Map 1-03".
    setWindowTitle(QStringLiteral("Walk: Map %1-%2").arg(episode_).arg(map_, 2, 10, QLatin1Char('0')));
    draw();
}

void WalkWindow::setSession(const Session& session) {
    if (map_ < 0) return;
    if (!session.isOpen() || session.stopped() || session.game().folder.path() != folder_ ||
        session.episode().number != episode_ || static_cast<size_t>(map_) >= session.episode().maps.size()) {
        // Cleared before hide(), whose hideEvent emits walkEnded, so a slot on that signal already
        // reads map() as -1.
        map_ = -1;
        hide();
        return;
    }
    // eye_ is left alone, so after an edit the view stays at the same spot and angle.
    session_ = session;
    readScene();
    draw();
}

void WalkWindow::readScene() {
    scene_ = readWalkScene(session_.game().folder, session_.episode(), session_.codeImages(), session_.game().palette,
                           map_);
    // The frame is shown through the palette: a table of 256 colours over the renderer's pixels.
    QVector<QRgb> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = paletteColour(session_.game().palette, static_cast<uint8_t>(i));
    image_.setColorTable(colours);
}

void WalkWindow::draw() {
    const IndexedImage& frame = renderer_.render(scene_, eye_);
    // Row by row: the toolkit's rows are padded to whole words.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(image_.scanLine(y), frame.pixels.data() + static_cast<size_t>(y) * frame.width,
                    static_cast<size_t>(frame.width));
    picture_->update();
    // The angle gets a decimal only when it has a fraction: 90 is shown as "90", 97.5 as "97.5".
    place_->setText(QStringLiteral("Cell (%1, %2), looking %3\u00B0")
                        .arg(static_cast<int>(std::floor(eye_.x)))
                        .arg(static_cast<int>(std::floor(eye_.y)))
                        .arg(eye_.angle, 0, 'f', eye_.angle == std::floor(eye_.angle) ? 0 : 1));
    emit eyeMoved(map_, eye_);
}

void WalkWindow::step(double distance) {
    if (map_ < 0) return;
    eye_ = steppedEye(scene_, eye_, distance);
    draw();
}

void WalkWindow::turn(double degrees) {
    if (map_ < 0) return;
    eye_ = turnedEye(eye_, degrees);
    draw();
}

void WalkWindow::keyPressEvent(QKeyEvent* event) {
    // Keys of the numeric pad carry KeypadModifier, which is masked out so that its arrows walk
    // too. With Shift, Ctrl or Alt held, a key goes on to QDialog.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_W: step(kStep); return;
        case Qt::Key_Down:
        case Qt::Key_S: step(-kStep); return;
        case Qt::Key_Left:
        case Qt::Key_A: turn(kTurn); return;
        case Qt::Key_Right:
        case Qt::Key_D: turn(-kTurn); return;
        default: break;
        }
    }
    // QDialog closes the window on Escape, which leads to hideEvent.
    QDialog::keyPressEvent(event);
}

void WalkWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Emitted here so that Escape, the close button and the hide() in setSession all report the
    // end of the walk in the same way.
    emit walkEnded();
}

}  // namespace gf
