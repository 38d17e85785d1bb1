#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QPixmap>
#include <QStaticText>

#include "options/system_colour.h"

namespace ui {

// Captions laid out once for their text and font and shared by every button
// given the same layouts: at the start of a game all hundred squares show the
// same number, and a tour lays out at most a hundred and one.
class CaptionLayouts {
  public:
    QStaticText laidOut(const QString& text, const QFont& font);

  private:
    QHash<std::pair<QFont, QString>, QStaticText> laidOut_;
};

// A push button that draws itself: its back colour, a picture centred and
// clipped, and a caption. A disabled one greys picture and caption and takes
// no clicks.
class GraphicalButton : public QAbstractButton {
    Q_OBJECT
  public:
    enum class CaptionPlace { Centre, NearBottom };

    GraphicalButton(const QString& name, CaptionPlace place, QWidget* parent);

    void setBackColour(options::SystemColour colour);
    // What it shows over its back colour; a null pixmap for nothing.
    void setFace(const QPixmap& face);
    const QPixmap& face() const { return face_; }
    // What a screen reader reads as the button's text, where its name and
    // description are not all it has to say (a square: its place, what it
    // holds and its move); empty for none.
    void setScreenReaderText(const QString& text) { screenReaderText_ = text; }
    const QString& screenReaderText() const { return screenReaderText_; }
    // Its caption is text to be read (Сброс, OK), not a mark: drawn in the
    // scheme's button text where that reads on what lies under it, else in
    // black or white, whichever reads better. A light face under a dark
    // scheme's white text would hide it.
    void keepCaptionLegible() { keepCaptionLegible_ = true; }
    // Lays out its caption through these, which must outlive it.
    void shareCaptionLayouts(CaptionLayouts* layouts) { layouts_ = layouts; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void paintLook(QPainter& painter, const QRect& painted) const;
    void drawCaption(QPainter& painter, const QRect& painted) const;
    void drawFocusMark(QPainter& painter) const;
    QColor captionColour() const;
    QColor greyedCaptionOnBackColour(const QColor& disabledText) const;
    QColor backdropColour() const;
    void hideFocusMarks();

    CaptionPlace captionPlace_;
    options::SystemColour backColour_ = options::SystemColour::ButtonFace;
    QPixmap face_;
    bool pressedByMouse_ = false;  // the left button went down on it and is not up yet
    // The caption as laid out for its text and font, not at every paint.
    mutable QStaticText caption_;
    mutable QFont captionFont_;
    CaptionLayouts* layouts_ = nullptr;
    bool keepCaptionLegible_ = false;
    // The face's mean colour, worked out again only for another face.
    mutable qint64 averagedFace_ = 0;
    mutable QColor faceAverage_;
    QString screenReaderText_;
};

}  // namespace ui
