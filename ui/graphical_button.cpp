#include "graphical_button.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "accessible_game_button.h"
#include "button_pictures.h"
#include "system_colours.h"

namespace ui {
namespace {

// Relative luminance and contrast ratio as WCAG 2 defines them.
double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Black or white, whichever stands out more from the colour.
QColor blackOrWhiteOn(const QColor& under) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast(black, under) >= contrast(white, under) ? black : white;
}

// What body text needs to be read with ease.
constexpr double legibleContrast = 4.5;
// What a mark that is no text needs to be seen at a glance.
constexpr double noticeableContrast = 3;

}  // namespace

QStaticText CaptionLayouts::laidOut(const QString& text, const QFont& font) {
    const std::pair key{font, text};
    if (auto found = laidOut_.constFind(key); found != laidOut_.constEnd()) {
        return *found;
    }
    QStaticText caption;
    caption.setTextFormat(Qt::PlainText);
    caption.setText(text);
    caption.prepare(QTransform(), font);
    return *laidOut_.insert(key, caption);
}

GraphicalButton::GraphicalButton(const QString& name, CaptionPlace place, QWidget* parent)
    : QAbstractButton(parent), captionPlace_(place) {
    setObjectName(name);
    setFocusPolicy(Qt::TabFocus);
    // It fills all of itself, so the toolkit need not paint what lies under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    useAccessibleGameButtons();
}

void GraphicalButton::setBackColour(options::SystemColour colour) {
    if (colour != backColour_) {
        backColour_ = colour;
        update();
    }
}

void GraphicalButton::setFace(const QPixmap& face) {
    if (face.cacheKey() != face_.cacheKey()) {
        face_ = face;
        update();
    }
}

QSize GraphicalButton::sizeHint() const {
    return size();
}

void GraphicalButton::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintLook(painter, event->rect());
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        drawFocusMark(painter);
    }
}

// All it shows but the focus mark: its back colour, its face and its caption.
void GraphicalButton::paintLook(QPainter& painter, const QRect& painted) const {
    const QColor back = colourOf(backColour_, palette());
    painter.fillRect(rect(), back);
    const QPixmap face = buttonPixmap(face_, isEnabled(), *style(), palette(), back);
    if (!face.isNull()) {
        const QSize logical = face.deviceIndependentSize().toSize();
        QPoint topLeft((width() - logical.width()) / 2, (height() - logical.height()) / 2);
        if (isDown()) {
            topLeft += QPoint(1, 1);  // pressed in, as a push button does
        }
        painter.drawPixmap(topLeft, face);
    }
    drawCaption(painter, painted);
}

// The caption centred across the button, near its bottom or in its middle.
// It is drawn only when the painted part can reach it, and looked up again
// only when its text or font changed.
void GraphicalButton::drawCaption(QPainter& painter, const QRect& painted) const {
    if (text().isEmpty()) {
        return;
    }
    QRect area = rect();
    if (captionPlace_ == CaptionPlace::NearBottom) {
        area.adjust(0, 0, 0, -3);
    }
    if (isDown()) {
        area.translate(1, 1);
    }
    const QFontMetrics metrics = fontMetrics();
    QRect reach(0, 0, metrics.maxWidth() * static_cast<int>(text().size()) + 2,
                metrics.height() + 2);
    reach.moveCenter(area.center());
    if (captionPlace_ == CaptionPlace::NearBottom) {
        reach.moveBottom(area.bottom() + 1);
    }
    if (!reach.intersects(painted)) {
        return;
    }
    if (caption_.text() != text() || captionFont_ != font()) {
        caption_ = layouts_ != nullptr ? layouts_->laidOut(text(), font())
                                       : CaptionLayouts().laidOut(text(), font());
        captionFont_ = font();
    }
    // Placed as QPainter::drawText places one line in a rectangle.
    const QSizeF size = caption_.size();
    const qreal left = area.x() + (area.width() - size.width()) / 2;
    const qreal top = captionPlace_ == CaptionPlace::NearBottom
                          ? area.y() + area.height() - size.height()
                          : area.y() + (area.height() - size.height()) / 2;
    painter.setPen(captionColour());
    painter.setFont(font());
    painter.drawStaticText(QPointF(left, top), caption_);
}

QColor GraphicalButton::captionColour() const {
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor text = palette().color(group, QPalette::ButtonText);
    if (!keepCaptionLegible_) {
        return isEnabled() || !face_.isNull() ? text : greyedCaptionOnBackColour(text);
    }
    const QColor backdrop = backdropColour();
    if (contrast(text, backdrop) >= legibleContrast) {
        return text;
    }
    return blackOrWhiteOn(backdrop);
}

// A greyed caption on the plain back colour (a visited square's move) stays
// greyed; but where a dark scheme's disabled text all but vanishes there (its
// disabled colours fall toward its window, a black one's to black, or stay
// light on a light back colour), it is drawn halfway between the back colour
// and black or white, whichever stands out from it more.
QColor GraphicalButton::greyedCaptionOnBackColour(const QColor& disabledText) const {
    const QColor back = colourOf(backColour_, palette());
    if (!isDarkScheme(palette()) || contrast(disabledText, back) >= noticeableContrast) {
        return disabledText;
    }
    const QColor far = blackOrWhiteOn(back);
    const QColor halfway((far.red() + back.red()) / 2, (far.green() + back.green()) / 2,
                         (far.blue() + back.blue()) / 2);
    return contrast(halfway, back) > contrast(disabledText, back) ? halfway : disabledText;
}

// What the caption is drawn over: the face where there is one, else the back colour.
QColor GraphicalButton::backdropColour() const {
    if (face_.isNull()) {
        return colourOf(backColour_, palette());
    }
    if (averagedFace_ != face_.cacheKey()) {
        averagedFace_ = face_.cacheKey();
        faceAverage_ = face_.toImage()
                           .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .pixelColor(0, 0);
    }
    return faceAverage_;
}

// A frame two pixels wide inside the edge, in the scheme's selection colour
// where that stands out from all it covers, else pixel by pixel in black or
// white, whichever stands out from the pixel under it (as the classic focus
// rectangle inverts what it covers). A keyboard player so finds the focus on
// the wood, the knight, the plain squares and Сброс alike, in any scheme.
void GraphicalButton::drawFocusMark(QPainter& painter) const {
    QImage look(size(), QImage::Format_RGB32);
    {
        QPainter lookPainter(&look);
        paintLook(lookPainter, rect());
    }
    const QRect outer = rect().adjusted(2, 2, -2, -2);
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    const QColor selection = palette().color(QPalette::Active, QPalette::Highlight);
    bool selectionStandsOut = true;
    QImage mark(size(), QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (inner.contains(x, y)) {
                continue;
            }
            const QColor under = look.pixelColor(x, y);
            selectionStandsOut =
                selectionStandsOut && contrast(selection, under) >= noticeableContrast;
            mark.setPixelColor(x, y, blackOrWhiteOn(under));
        }
    }
    if (selectionStandsOut) {
        QPainterPath frame;
        frame.addRect(outer);
        frame.addRect(inner);
        painter.fillPath(frame, selection);
    } else {
        painter.drawImage(0, 0, mark);
    }
}

// Enter clicks a focused button too, not only Space.
void GraphicalButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat()) {
            click();
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Qt marks a window once its focus is moved with Tab
// (Qt::WA_KeyboardFocusChange) and unmarks it only when the window is shown
// again, never at a mouse click (Qt 6.4: qapplication.cpp setFocusWidget,
// qwidget.cpp QWidgetPrivate::setVisible; 6.8 and 6.11 the same): the focus
// marks hide again at the next mouse click.
void GraphicalButton::hideFocusMarks() {
    QWidget* window = this->window();
    if (window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        if (QWidget* focused = window->focusWidget()) {
            focused->update();
        }
    }
}

// The mouse presses and releases the button as QAbstractButton does, but the
// pressed and the released look are drawn with the next frame: QAbstractButton
// repaints at once at the press and at the release, just before the click
// repaints the board. Measured on Qt 6.4 (bench/README.md): those two repaints
// were 32 % of a click's instructions and two of the X server's drawings a
// click.
void GraphicalButton::mousePressEvent(QMouseEvent* event) {
    hideFocusMarks();
    if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    pressedByMouse_ = true;
    setDown(true);
    emit pressed();
    event->accept();
}

// Leaving the button while the mouse button is held lifts it, coming back
// presses it in again.
void GraphicalButton::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedByMouse_ || !event->buttons().testFlag(Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const bool over = hitButton(event->position().toPoint());
    if (over != isDown()) {
        setDown(over);
        if (over) {
            emit pressed();
        } else {
            emit released();
        }
    }
    event->accept();
}

void GraphicalButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedByMouse_) {
        event->ignore();
        return;
    }
    pressedByMouse_ = false;
    if (!isDown()) {
        event->ignore();
        return;
    }
    const bool over = hitButton(event->position().toPoint());
    setDown(false);
    if (!over) {
        event->ignore();
        return;
    }
    emit released();
    emit clicked(isChecked());
    event->accept();
}

}  // namespace ui
