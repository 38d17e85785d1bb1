#pragma once

class QAccessibleInterface;

namespace ui {

class BoardView;

// The board as a screen reader reads it: a group of push buttons, the
// squares, named by their place and state.
QAccessibleInterface* accessibleBoard(BoardView* board);

}  // namespace ui
