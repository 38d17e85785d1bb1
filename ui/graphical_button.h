#pragma once

#include <QAbstractButton>

#include "engine/colour.h"
#include "engine/picture.h"

namespace ui {

// A push button that draws itself: its back colour, a picture centred and
// clipped, and a caption. A disabled one greys picture and caption and takes
// no clicks; the look follows the button's own enabled flag only.
class GraphicalButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum class CaptionPlace { Centre, NearBottom };

    GraphicalButton(const QString& name, CaptionPlace place, QWidget* parent);

    void setBackColour(engine::Colour colour);
    void setPicture(engine::Picture picture);
    engine::Colour backColour() const { return backColour_; }
    engine::Picture picture() const { return picture_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void drawCaption(QPainter& painter) const;
    void drawFocusMark(QPainter& painter) const;
    bool enabledOnItsOwn() const;

    CaptionPlace captionPlace_;
    engine::Colour backColour_ = engine::sys::buttonFace;
    engine::Picture picture_ = engine::Picture::None;
    // Focus marks show once the player moves the focus with the keyboard and
    // hide again at the next mouse click, for all buttons alike.
    static inline bool focusMarksShown_ = false;
};

}  // namespace ui
