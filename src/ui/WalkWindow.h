// The window of View > Walk From Here: the first-person view of a map from a cell, walked with
// the arrow keys or W/A/S/D, drawn by the core's renderer and shown scaled through the palette.
#pragma once

#include <optional>
#include <string>

#include <QDialog>
#include <QImage>
#include <QWidget>

#include "mapview/MapView.h"
#include "session/Session.h"
#include "walkview/WalkRenderer.h"
#include "walkview/WalkMove.h"
#include "walkview/WalkScene.h"

class QLabel;

namespace gf {

// The frame, scaled to the widget's size with its shape kept, without smoothing. It shows the
// image of its window, which is rewritten in place frame by frame.
class WalkPicture : public QWidget {
    Q_OBJECT
public:
    WalkPicture(const QImage& image, QWidget* parent);
    const QImage& image() const { return image_; }
    // Where the frame is shown in the widget.
    QRect imageArea() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& image_;
};

// Not modal: the map stays usable beside it. It holds the session it draws from: every new
// session (an edit, an episode switch, another folder) is given to it with setSession.
class WalkWindow : public QDialog {
    Q_OBJECT
public:
    // How far a key walks and turns.
    static constexpr double kStep = 0.125;   // cells
    static constexpr double kTurn = 7.5;     // degrees
    static constexpr double kStartAngle = 90.0;  // looking north, up the map

    explicit WalkWindow(QWidget* parent);

    // Shows the view of map `map` of the session from the centre of cell, looking north. The
    // errors of reading the map.
    void walkFrom(const Session& session, int map, MapCellPos cell);
    // The session changed: the view is drawn again from what it holds, at once. A session of
    // another folder or episode, or one without the map, closes the window.
    void setSession(const Session& session);

    // Walks (cells along the view, back when negative) or turns (degrees to the left), and draws.
    void step(double distance);
    void turn(double degrees);

    int map() const { return map_; }
    const WalkEye& eye() const { return eye_; }
    // The frame on show, in palette indices; image() is it with the palette as its colour table.
    const IndexedImage& frame() const { return renderer_.frame(); }
    const QImage& image() const { return image_; }
    WalkPicture* picture() const { return picture_; }
    // "Cell (11, 10), looking 90°".
    QLabel* placeLabel() const { return place_; }

signals:
    // The eye moved or turned, or the view was opened on another map.
    void eyeMoved(int map, WalkEye eye);
    // The window was closed or hidden: nothing is walked any more.
    void walkEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void readScene();
    void draw();

    Session session_;
    std::string folder_;
    int32_t episode_ = 0;
    int map_ = -1;
    WalkScene scene_;
    WalkRenderer renderer_;
    WalkEye eye_;
    QImage image_;
    WalkPicture* picture_;
    QLabel* place_;
};

}  // namespace gf
