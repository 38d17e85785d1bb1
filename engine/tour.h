#pragma once

#include <array>

#include "picture.h"
#include "square_numbers.h"

namespace engine {

// The pictures a tour gives its squares. The appearance options choose them;
// the tour only hands them out.
struct TourPictures {
    Picture unvisited = Picture::WoodBoard;  // every square at a new game but the start
    Picture knight = Picture::SolidKnight;   // the square the knight moves to
    Picture visited = Picture::None;         // visited squares a knight's move from the knight
};

// One square of the board as the player sees it.
struct Square {
    int moveNumber = 0;      // the move that reached it, the start counting as move 1; 0: not yet
    bool clickable = false;  // the knight's own square and the squares offered to it
    Picture picture = Picture::None;

    bool visited() const { return moveNumber > 0; }
};

// What a click brought about, for the window to show.
struct ClickResult {
    bool tourCompleted = false;  // the click left the tour at move 100
};

// A knight's tour of the 10 by 10 board, played by clicking squares.
//
// The knight starts on square 1 as move 1, and square 1 is the only clickable
// square. Clicking the knight there offers its two targets. Clicking an offered
// square moves the knight: the square gets the next move number and the knight
// picture, the board is locked to it, its visited neighbours a knight's move
// away get the visited picture and its unvisited ones are offered. A dead end
// is not detected. The move that visits the last square completes the tour: the
// board is repainted as at a new game (the move numbers stay) before the
// neighbours are marked, and the knight's square stays clickable; clicking it
// again completes the tour again. Clicking the knight's square after a move
// never adds a move, but it gives the square the current knight picture;
// clicking it on square 1 before the first move only offers the targets.
//
// A square keeps the picture it was given until it is given another, so a
// change of pictures shows only where pictures are handed out next.
class Tour {
  public:
    explicit Tour(TourPictures pictures = {});

    // Square n, 1...100. Throws std::out_of_range for a number off the board.
    const Square& square(int n) const;
    int moveCount() const { return moveCount_; }
    int knightSquare() const { return knightSquare_; }

    // The player clicks square n. A square that is not clickable ignores it.
    ClickResult click(int n);

    // Back to move 1: the knight on square 1, every other square unvisited
    // and showing the unvisited picture, only square 1 clickable.
    void newGame();

    // The pictures to hand out from now on. Nothing is repainted.
    void usePictures(const TourPictures& pictures) { pictures_ = pictures; }

  private:
    Square& at(int n);
    void offerFirstMoves();
    ClickResult moveKnightTo(int n);
    bool registerMove(int n);
    void markNeighboursOf(int n);
    void lockTo(int n);
    void repaint();

    std::array<Square, squareCount> squares_{};
    int moveCount_ = 1;
    int knightSquare_ = startSquare;
    TourPictures pictures_;
};

}  // namespace engine
