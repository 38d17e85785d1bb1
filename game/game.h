#pragma once

#include "engine/tour.h"
#include "options/appearance.h"
#include "options/choices.h"

namespace game {

// The tour and the appearance chosen for it, changed only together: the
// options say what a choice means, the game applies it to the tour. A window
// shows the tour's squares and the appearance's colour as they are here.
class Game {
  public:
    Game() : appearance_(), tour_(options::picturesFor(appearance_)) {}

    const engine::Tour& tour() const { return tour_; }
    const options::Appearance& appearance() const { return appearance_; }

    engine::ClickResult click(int n) { return tour_.click(n); }
    void newGame() { tour_.newGame(); }

    // A new game on the chosen board.
    void chooseFormat(options::BoardFormat format);
    // The knight picture for the moves to come: the squares keep what they show.
    void chooseKnight(options::Knight knight);
    // "Цвет k" for every square; the tour goes on unchanged.
    void chooseColour(int k) { options::chooseColour(appearance_, k); }

  private:
    // In this order: the tour is made with the appearance's pictures. The
    // constructor names both, so a swap here fails the build (-Wreorder).
    options::Appearance appearance_;
    engine::Tour tour_;
};

}  // namespace game
