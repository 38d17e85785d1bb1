/*
 * Sets up the board and gives access to its squares by number. The constructor gives square 1 the
 * caption of move 1; formLoad() then paints the squares, checks the default options and raises
 * moveCount from 0 to 1 to match that caption. It belongs once on a new Board, as a second call
 * would raise the count again.
 */
#include "board.h"

#include <charconv>
#include <stdexcept>

namespace engine {

Board::Board(VictoryDialog& victory) : victory_(victory) {
    for (Square& s : squares_) {
        s.caption = "0";
    }
    Square& start = a(1);
    start.caption = "1";
    start.enabled = true;
    start.picture = Picture::Knight1;
}

Square& Board::a(int n) {
    if (n < 1 || n > squareCount) {
        throw std::out_of_range("square number outside 1...100");
    }
    return squares_[static_cast<std::size_t>(n - 1)];
}

const Square& Board::a(int n) const {
    return const_cast<Board*>(this)->a(n);
}

// The squares lie in one array, so the offset gives the number: index 12 is square 13.
int Board::numberOf(const Square& square) const {
    const auto index = &square - squares_.data();
    if (index < 0 || index >= squareCount) {
        throw std::invalid_argument("not a square of this board");
    }
    return static_cast<int>(index) + 1;
}

// The caption is the only record of a visit: any value of at least 1 counts.
bool Board::visited(int n) const {
    const std::string& caption = a(n).caption;
    // Stays 0 when the caption is empty or not a number, so such a square counts as unvisited.
    int value = 0;
    std::from_chars(caption.data(), caption.data() + caption.size(), value);
    return value >= 1;
}

void Board::formLoad() {
    com1(d1);
    rtr(m1m3m1, m1m3m2);
    m1m2m1.checked = true;
    m1m2m1.enabled = false;
    d4.picture = d2.picture;
    d7.picture = d1.picture;
    moveCount.raise();
}

void Board::rtr(OptionItem& item, OptionItem& sibling) {
    item.checked = true;
    item.enabled = false;
    sibling.checked = false;
    sibling.enabled = true;
}

}  // namespace engine
