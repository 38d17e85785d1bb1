#pragma once

#include <array>
#include <string>

#include "colour.h"
#include "knight_targets.h"
#include "move_counter.h"
#include "picture.h"
#include "victory_dialog.h"

namespace engine {

// One of the board buttons a1...a100. The caption is the move record: "0" on a
// square not yet visited, the number of the move that reached it otherwise.
struct Square {
    std::string caption;
    bool enabled = false;
    Picture picture = Picture::None;
    Colour backColour = sys::tooltipBackground;
};

// A hidden button that keeps a picture between events; d3 also keeps a caption.
struct Holder {
    Picture picture = Picture::None;
    std::string caption;
};

// An option menu item: the chosen one is checked and disabled.
struct OptionItem {
    bool checked = false;
    bool enabled = true;
};

// The whole state of a run and every procedure of the tour that changes it.
// A new Board holds the design values; formLoad() performs the start-up.
class Board {
  public:
    explicit Board(VictoryDialog& victory);

    Square& a(int n);
    const Square& a(int n) const;
    int numberOf(const Square& square) const;
    bool visited(int n) const;

    // Start-up of the main window up to, not including, the instance test.
    void formLoad();

    // Move registration and the lock.
    void Com(Square& square);
    void rt(Square& square);

    // Repaint and new game.
    void com1(const Holder& source);
    void com3(const Holder& source);

    // Check one option item and offer its sibling.
    static void rtr(OptionItem& item, OptionItem& sibling);

    // What a click on square n, or on the Reset button a0, does. A disabled
    // square takes no clicks, as on screen.
    void clickSquare(int n);
    void clickReset();

    Holder d1{Picture::WoodBoard, "1"};
    Holder d2{Picture::Knight1, "0"};
    Holder d3{Picture::None, ""};
    Holder d4{};
    Holder d5{Picture::Knight2, ""};
    Holder d6{Picture::Cross, ""};
    Holder d7{};

    OptionItem m1m3m1, m1m3m2;  // board format "Вариант 1", "Вариант 2"
    OptionItem m1m2m1, m1m2m2;  // knight "Вариант 1", "Вариант 2"
    OptionItem m1m1m1, m1m1m2, m1m1m3, m1m1m4, m1m1m5, m1m1m6;  // "Цвет 1"..."Цвет 6"

    MoveCounter moveCount;

  private:
    void clickStartSquare();
    void clickMoveSquare(int n);
    void markStartSquareLeft();

    std::array<Square, squareCount> squares_;
    VictoryDialog& victory_;
};

}  // namespace engine
