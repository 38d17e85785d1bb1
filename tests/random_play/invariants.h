#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/board.h"

namespace board_invariants {

// What the player's events so far should have left on a board, kept apart from
// the engine. It starts as the board is after start-up and takes the same events
// as the board. An event the board would refuse (a click on a disabled square or
// a disabled menu item) is refused here too and changes nothing, so the check
// after it also proves the board ignored it.
//
// Feed it each event together with the board, e.g. for a square:
//     model.clickSquare(n);
//     board.clickSquare(n);   // or a click on the square's widget
//     if (auto broken = check(board, model)) { ... }
class PlayModel {
  public:
    PlayModel();

    void clickSquare(int n);
    void clickReset();
    void clickColour(int k);  // "Цвет k", k = 1...6
    void clickFormat(int f);  // board format "Вариант f", f = 1, 2
    void clickKnight(int k);  // knight "Вариант k", k = 1, 2

    // Whether the event would be taken now.
    bool squareEnabled(int n) const;
    bool colourEnabled(int k) const;
    bool formatEnabled(int f) const { return format_ != f; }
    bool knightEnabled(int k) const { return knight_ != k; }

    // The squares of this game in the order the knight stood on them, a1 first.
    const std::vector<int>& path() const { return path_; }
    int knightSquare() const { return path_.back(); }
    bool visited(int n) const { return visited_[static_cast<std::size_t>(n)]; }
    bool tourComplete() const;
    // The unvisited knight targets of the knight's square that the board offers.
    std::vector<int> offers() const;

    int format() const { return format_; }
    int knight() const { return knight_; }
    int colour() const { return colour_; }  // 0 while no colour was chosen
    int victoryRequests() const { return victoryRequests_; }

    engine::Picture knightPicture() const;  // the picture the knight is drawn with now
    engine::Picture boardPicture() const;   // unvisited squares
    engine::Picture visitedPicture() const;

    // What the squares show: a1 before the first move and after the repaint at
    // move 100, and the knight's square between.
    engine::Picture startSquarePicture() const { return startSquarePicture_; }
    engine::Picture knightSquarePicture() const { return knightSquarePicture_; }

  private:
    void newGame();
    void repaint();

    std::vector<int> path_;
    std::array<bool, engine::squareCount + 1> visited_{};
    bool startOffered_ = false;  // a1 was clicked in this game before the first move
    int format_ = 1;
    int knight_ = 1;
    int colour_ = 0;
    int victoryRequests_ = 0;
    engine::Picture startSquarePicture_ = engine::Picture::Knight1;
    engine::Picture knightSquarePicture_ = engine::Picture::Knight1;
};

// The first way in which the board differs from what the model says it should
// be, in words; nothing when it is all as it should be. Checks the squares
// (captions, enabled flags, pictures, back colours), moveCount, the holders and
// the ten option items.
std::optional<std::string> check(const engine::Board& board, const PlayModel& model);

}  // namespace board_invariants
