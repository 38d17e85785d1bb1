#pragma once

#include <QAbstractButton>
#include <QStaticText>

#include "options/system_colour.h"
#include "picture_library.h"

namespace ui {

// A push button that draws itself: its back colour, a picture centred and
// clipped, and a caption. A disabled one greys picture and caption and takes
// no clicks; the look follows the button's own enabled flag only.
class GraphicalButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum class CaptionPlace { Centre, NearBottom };

    GraphicalButton(const QString& name, CaptionPlace place, QWidget* parent);

    void setBackColour(options::SystemColour colour);
    void setPicture(Artwork artwork);
    Artwork picture() const { return picture_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void drawCaption(QPainter& painter, const QRect& painted) const;
    void drawFocusMark(QPainter& painter) const;
    bool enabledOnItsOwn() const;

    CaptionPlace captionPlace_;
    options::SystemColour backColour_ = options::SystemColour::ButtonFace;
    Artwork picture_ = Artwork::None;
    bool pressedByMouse_ = false;  // the left button went down on it and is not up yet
    // The caption as laid out for its text and font, not at every paint.
    mutable QStaticText caption_;
    mutable QFont captionFont_;
    // Focus marks show once the player moves the focus with the keyboard and
    // hide again at the next mouse click, for all buttons alike.
    static inline bool focusMarksShown_ = false;
};

}  // namespace ui
