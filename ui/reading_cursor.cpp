#include "reading_cursor.h"

#include <QAccessible>
#include <QKeyEvent>

#include "board_view.h"
#include "engine/tour.h"

namespace ui {
namespace {

// Square n's neighbour in the arrow's direction, up being the row above as
// the board is drawn, or 0 at the edge.
int neighbour(int n, int key) {
    const int row = engine::rowOf(n), column = engine::columnOf(n);
    switch (key) {
        case Qt::Key_Up:
            return row + 1 < engine::boardSide ? n + engine::boardSide : 0;
        case Qt::Key_Down:
            return row > 0 ? n - engine::boardSide : 0;
        case Qt::Key_Left:
            return column > 0 ? n - 1 : 0;
        case Qt::Key_Right:
            return column + 1 < engine::boardSide ? n + 1 : 0;
        default:
            return 0;
    }
}

bool isArrow(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

bool isPress(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

ReadingCursor::ReadingCursor(BoardView* board) : QObject(board), board_(board) {}

void ReadingCursor::watch(QWidget* square) {
    square->installEventFilter(this);
}

bool ReadingCursor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        square_ = 0;
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (square_ != 0 && isPress(key)) {
        return true;  // a square not offered ignores presses
    }
    if (!isArrow(key) || !QAccessible::isActive()) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        move(square_ != 0 ? square_ : board_->numberOf(watched), key);
    }
    return true;
}

// Onto an offered square the keyboard focus moves too, and Qt tells the
// screen reader; onto any other, or back onto the focused one, only the
// reader is told.
void ReadingCursor::move(int from, int key) {
    const int to = neighbour(from, key);
    if (to == 0) {
        return;
    }
    QWidget* target = board_->square(to);
    if (target->isEnabled() && !target->hasFocus()) {
        target->setFocus(Qt::OtherFocusReason);  // its FocusIn puts the cursor back
        return;
    }
    square_ = target->hasFocus() ? 0 : to;
    QAccessibleEvent focus(target, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace ui
