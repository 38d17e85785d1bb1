/*
 * Lets a test act on a real game through game or play and read the outcome from the tour and the
 * appearance that the game hands out.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "tests/engine/tour_fixture.h"

namespace testing_support {

// A game played as the window plays it, choices and all.
struct ChoosingGame {
    std::vector<int> clickableSquares() const { return testing_support::clickableSquares(tour); }
    std::vector<int> squaresShowing(engine::Picture picture) const {
        return testing_support::squaresShowing(tour, picture);
    }
    // Returns the move count at each click that completed the tour, so the list is empty when none
    // did.
    std::vector<int> play(const std::vector<int>& squares) {
        std::vector<int> completions;
        for (int n : squares) {
            if (game.click(n).tourCompleted) {
                completions.push_back(tour.moveCount());
            }
        }
        return completions;
    }

    // Must be declared before the two references below, which are bound to what it returns.
    game::Game game;
    const options::Appearance& appearance = game.appearance();
    const engine::Tour& tour = game.tour();
};

class StartedChoosingGame : public ::testing::Test, public ChoosingGame {};

}  // namespace testing_support
