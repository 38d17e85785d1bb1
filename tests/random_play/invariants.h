#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/picture.h"
#include "engine/square_numbers.h"
#include "engine/tour.h"
#include "options/appearance.h"

namespace board_invariants {

// What the player's events so far should have left on the board and in the
// menus, worked out apart from the engine and the options. It starts as a new
// game starts and takes the same events as the game. An event the game would
// refuse (a click on a square that is not clickable or on a disabled menu item)
// is refused here too and changes nothing, so the check after it also proves
// the game ignored it.
//
// Feed it each event together with the game, e.g. for a square:
//     model.clickSquare(n);
//     tour.click(n);   // or a click on the square's widget
//     if (auto broken = check(tour, appearance, model)) { ... }
class PlayModel {
  public:
    PlayModel();

    void clickSquare(int n);
    void clickReset();
    void clickColour(int k);  // "Цвет k", k = 1...6
    void clickFormat(int f);  // board format "Вариант f", f = 1 wooden, 2 plain
    void clickKnight(int k);  // knight "Вариант k", k = 1 solid, 2 hollow

    // Whether the event would be taken now.
    bool squareEnabled(int n) const;
    bool colourEnabled(int k) const;
    bool formatEnabled(int f) const { return format_ != f; }
    bool knightEnabled(int k) const { return knight_ != k; }

    // The squares of this game in the order the knight stood on them, square 1 first.
    const std::vector<int>& path() const { return path_; }
    int knightSquare() const { return path_.back(); }
    bool visited(int n) const { return visited_[static_cast<std::size_t>(n)]; }
    bool tourComplete() const;
    // The unvisited knight targets of the knight's square that the board offers.
    std::vector<int> offers() const;

    int format() const { return format_; }
    int knight() const { return knight_; }
    int colour() const { return colour_; }  // 0 while no colour was chosen
    // How many clicks completed the tour, in every game so far.
    int victoryRequests() const { return victoryRequests_; }

    engine::Picture knightPicture() const;  // the picture the knight is drawn with now
    engine::Picture boardPicture() const;   // unvisited squares
    engine::Picture visitedPicture() const;

    // What the squares show: square 1 before the first move and after the
    // repaint at move 100, and the knight's square between.
    engine::Picture startSquarePicture() const { return startSquarePicture_; }
    engine::Picture knightSquarePicture() const { return knightSquarePicture_; }

  private:
    void newGame();
    void repaint();

    std::vector<int> path_;
    std::array<bool, engine::squareCount + 1> visited_{};
    bool startOffered_ = false;  // square 1 was clicked in this game before the first move
    int format_ = 1;
    int knight_ = 1;
    int colour_ = 0;
    int victoryRequests_ = 0;
    engine::Picture startSquarePicture_ = engine::Picture::SolidKnight;
    engine::Picture knightSquarePicture_ = engine::Picture::SolidKnight;
};

// The first way in which the game differs from what the model says it should
// be, in words; nothing when it is all as it should be. Checks the squares
// (move numbers, clickable, pictures), moveCount, the knight's square, the
// square colour and the ten option items.
std::optional<std::string> check(const engine::Tour& tour, const options::Appearance& appearance,
                                 const PlayModel& model);

}  // namespace board_invariants
