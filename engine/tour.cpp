#include "tour.h"

#include <stdexcept>
#include <utility>

#include "knight_targets.h"

namespace engine {

Tour::Tour(TourPictures pictures) : pictures_(pictures) {
    newGame();
}

const Square& Tour::square(int n) const {
    if (n < 1 || n > squareCount) {
        throw std::out_of_range("square number outside 1...100");
    }
    return squares_[static_cast<std::size_t>(n - 1)];
}

Square& Tour::at(int n) {
    return const_cast<Square&>(std::as_const(*this).square(n));
}

ClickResult Tour::click(int n) {
    if (!square(n).clickable) {
        return {};
    }
    if (n == startSquare) {
        offerFirstMoves();
        return {};
    }
    return moveKnightTo(n);
}

void Tour::newGame() {
    for (Square& s : squares_) {
        s.moveNumber = 0;
    }
    at(startSquare).moveNumber = 1;
    moveCount_ = 1;
    knightSquare_ = startSquare;
    repaint();
    lockTo(startSquare);
}

// Clicking the knight before its first move shows where it may jump; nothing
// but square 1 has been visited yet.
void Tour::offerFirstMoves() {
    for (int t : knightTargets(startSquare)) {
        at(t).clickable = true;
    }
}

ClickResult Tour::moveKnightTo(int n) {
    const bool completed = registerMove(n);
    markNeighboursOf(n);
    return {completed};
}

// Returns whether the move completes the tour.
bool Tour::registerMove(int n) {
    Square& destination = at(n);
    destination.picture = pictures_.knight;
    if (n != knightSquare_) {
        destination.moveNumber = ++moveCount_;
        knightSquare_ = n;
    }
    const bool completed = moveCount_ == squareCount;
    if (completed) {
        repaint();
    }
    lockTo(n);
    return completed;
}

// After a move the square the knight came from is always among them, so it
// loses the knight.
void Tour::markNeighboursOf(int n) {
    for (int t : knightTargets(n)) {
        Square& target = at(t);
        if (target.visited()) {
            target.picture = pictures_.visited;
        } else {
            target.clickable = true;
        }
    }
}

// Withdraws every offer: only square n can be clicked.
void Tour::lockTo(int n) {
    for (Square& s : squares_) {
        s.clickable = false;
    }
    at(n).clickable = true;
}

// The look of a new game: the knight on square 1, the board everywhere else.
// Move numbers and clickable squares stay.
void Tour::repaint() {
    for (Square& s : squares_) {
        s.picture = pictures_.unvisited;
    }
    at(startSquare).picture = pictures_.knight;
}

}  // namespace engine
