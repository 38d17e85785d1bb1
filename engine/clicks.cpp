#include "board.h"

namespace engine {
namespace {

constexpr int startSquare = 1;

// The two squares a knight can reach from the start square.
constexpr bool isFirstMoveSquare(int n) {
    return n == 13 || n == 22;
}

}  // namespace

void Board::clickSquare(int n) {
    if (!a(n).enabled) {
        return;
    }
    if (n == startSquare) {
        clickStartSquare();
    } else {
        clickMoveSquare(n);
    }
}

// Clicking the knight before the first move shows where it may jump.
void Board::clickStartSquare() {
    for (int t : {22, 13}) {
        if (!visited(t)) {
            a(t).enabled = true;
        }
    }
}

void Board::clickMoveSquare(int n) {
    if (isFirstMoveSquare(n)) {
        a(startSquare).picture = d3.picture;
    }
    Com(a(n));
    for (int t : knightTargets(n)) {
        if (visited(t)) {
            a(t).picture = d3.picture;
        } else {
            a(t).enabled = true;
        }
    }
    if (isFirstMoveSquare(n)) {
        markStartSquareLeft();
    }
}

// The start square is left for good: it is clickable again only after a new game.
void Board::markStartSquareLeft() {
    Square& start = a(startSquare);
    start.picture = d3.picture;
    start.enabled = false;
}

}  // namespace engine
