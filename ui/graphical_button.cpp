#include "graphical_button.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include "button_pictures.h"
#include "system_colours.h"

namespace ui {
namespace {

// A caption laid out once for its text and font and shared by every button
// that shows it: at the start of a game all hundred squares show the same
// number. A tour lays out at most a hundred and one numbers.
QStaticText laidOutCaption(const QString& text, const QFont& font) {
    static QHash<std::pair<QFont, QString>, QStaticText> laidOut;
    // Laid-out text holds on to the font engines, which go with the application.
    static const bool clearedWithApplication = [] {
        qAddPostRoutine([] { laidOut.clear(); });
        return true;
    }();
    (void)clearedWithApplication;
    const std::pair key{font, text};
    if (auto found = laidOut.constFind(key); found != laidOut.constEnd()) {
        return *found;
    }
    QStaticText caption;
    caption.setTextFormat(Qt::PlainText);
    caption.setText(text);
    caption.prepare(QTransform(), font);
    return *laidOut.insert(key, caption);
}

}  // namespace

GraphicalButton::GraphicalButton(const QString& name, CaptionPlace place, QWidget* parent)
    : QAbstractButton(parent), captionPlace_(place) {
    setObjectName(name);
    setFocusPolicy(Qt::TabFocus);
    // It fills all of itself, so the toolkit need not paint what lies under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphicalButton::setBackColour(options::SystemColour colour) {
    if (colour != backColour_) {
        backColour_ = colour;
        update();
    }
}

void GraphicalButton::setPicture(Artwork artwork) {
    if (artwork != picture_) {
        picture_ = artwork;
        update();
    }
}

QSize GraphicalButton::sizeHint() const {
    return size();
}

void GraphicalButton::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(backColour_, palette()));
    const QPixmap& face = buttonPixmap(picture_, enabledOnItsOwn(), *style(), palette());
    if (!face.isNull()) {
        const QSize logical = face.deviceIndependentSize().toSize();
        QPoint topLeft((width() - logical.width()) / 2, (height() - logical.height()) / 2);
        if (isDown()) {
            topLeft += QPoint(1, 1);  // pressed in, as a push button does
        }
        painter.drawPixmap(topLeft, face);
    }
    drawCaption(painter, event->rect());
    if (hasFocus() && focusMarksShown_) {
        drawFocusMark(painter);
    }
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
        caption_ = laidOutCaption(text(), font());
        captionFont_ = font();
    }
    // Placed as QPainter::drawText places one line in a rectangle.
    const QSizeF size = caption_.size();
    const qreal left = area.x() + (area.width() - size.width()) / 2;
    const qreal top = captionPlace_ == CaptionPlace::NearBottom
                          ? area.y() + area.height() - size.height()
                          : area.y() + (area.height() - size.height()) / 2;
    const QPalette::ColorGroup group = enabledOnItsOwn() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::ButtonText));
    painter.setFont(font());
    painter.drawStaticText(QPointF(left, top), caption_);
}

// Its own flag, whatever its window's: the main window is disabled while a
// dialog is open, and the board keeps its look then.
bool GraphicalButton::enabledOnItsOwn() const {
    return !testAttribute(Qt::WA_ForceDisabled);
}

// A dotted outline inside the edge: it marks the focus without hiding the picture.
void GraphicalButton::drawFocusMark(QPainter& painter) const {
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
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

bool GraphicalButton::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            focusMarksShown_ = true;
        }
    }
    return QAbstractButton::event(event);
}

// The mouse presses and releases the button as the base class does, but the
// pressed and the released look are drawn with the next frame instead of at
// once: the base class paints the button and sends it to the screen on its
// own at the press and again at the release, just before the click repaints
// the board, so one click made three frames where one shows the same.
void GraphicalButton::mousePressEvent(QMouseEvent* event) {
    if (focusMarksShown_) {
        focusMarksShown_ = false;
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->update();
        }
    }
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
