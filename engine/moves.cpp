#include <string>

#include "board.h"

namespace engine {

void Board::Com(Square& square) {
    square.picture = d2.picture;
    moveCount.raise();
    // Only the knight's own square carries the caption kept in d3: clicking it
    // again registers no move.
    if (d3.caption == square.caption) {
        moveCount.lower();
    }
    square.caption = std::to_string(moveCount.value());
    if (moveCount == squareCount) {
        com1(d1);
        victory_.show();
    }
    rt(square);
    d3.caption = square.caption;
}

void Board::rt(Square& square) {
    for (int n = 2; n <= squareCount; ++n) {
        a(n).enabled = false;
    }
    square.enabled = true;
}

}  // namespace engine
