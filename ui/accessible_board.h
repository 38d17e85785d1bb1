#pragma once

class QAccessibleInterface;

namespace ui {

class BoardView;

// The board as a screen reader reads it: a table of 10 by 10 cells, the
// squares, its rows counted from the bottom as the player counts them.
QAccessibleInterface* accessibleBoard(BoardView* board);

}  // namespace ui
