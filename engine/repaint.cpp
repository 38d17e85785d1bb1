/*
 * Repaints the board and, for a new game, also resets the captions, the lock and the count.
 */
#include "board.h"

namespace engine {

void Board::com1(const Holder& source) {
    a(1).picture = d2.picture;
    for (int n = 2; n <= squareCount; ++n) {
        a(n).picture = source.picture;
    }
}

void Board::com3(const Holder& source) {
    d3.caption.clear();
    com1(source);
    for (int n = 2; n <= squareCount; ++n) {
        a(n).caption = "0";
    }
    rt(a(1));
    // Square 1 is move 1, so the next move gets 2.
    moveCount.set(1);
}

void Board::clickReset() {
    com3(d1);
}

}  // namespace engine
