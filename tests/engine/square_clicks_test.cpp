// Which squares take a click, and what a click offers.

#include <gtest/gtest.h>

#include "tour_fixture.h"

using testing_support::differences;
using testing_support::Game;
using testing_support::lookOf;
using testing_support::StartedGame;

using SquareClicks = StartedGame;

// The whole board is compared with the look taken before the click, changed only at 13 and 22, so
// a shift in a picture, a move number or the knight's place fails too.
TEST_F(SquareClicks, ClickingTheKnightOffersItsTwoTargetsAndChangesNothingElse) {
    testing_support::BoardLook expected = lookOf(tour);
    // Getting by type works because a square's tuple holds a single bool, clickable; squares count
    // from 1 and the vector from 0.
    std::get<bool>(expected.squares[13 - 1]) = true;
    std::get<bool>(expected.squares[22 - 1]) = true;
    // The second click finds 13 and 22 already offered and must leave them so, not switch them
    // off.
    for (int click = 1; click <= 2; ++click) {
        EXPECT_FALSE(tour.click(1).tourCompleted);
        EXPECT_EQ(clickableSquares(), (std::vector<int>{1, 13, 22})) << "click " << click;
        EXPECT_EQ(differences(lookOf(tour), expected), "") << "click " << click;
    }
}

TEST(SquareClicksIgnored, ASquareThatIsNotClickableIgnoresTheClick) {
    struct Case {
        const char* what;
        std::vector<int> played;
        int clicked;
    };
    const Case cases[] = {
        {"a first-move square before the knight was clicked", {}, 13},
        {"a far square at the start", {}, 100},
        {"a square next to the offers", {1}, 12},
        {"square 1 after the first move", {1, 13}, 1},
        {"a visited target of the knight's square", {1, 13, 34}, 13},
        {"an unvisited square out of reach", {1, 13, 34}, 50},
    };
    for (const Case& c : cases) {
        Game game;
        game.play(c.played);
        const auto before = lookOf(game.tour);
        // Were the square clickable, the ignored click below would prove nothing; ASSERT then ends
        // the test, later cases included.
        ASSERT_FALSE(game.tour.square(c.clicked).clickable) << c.what;
        EXPECT_FALSE(game.tour.click(c.clicked).tourCompleted) << c.what;
        EXPECT_EQ(differences(lookOf(game.tour), before), "") << c.what;
    }
}

TEST(CornerMoves, AMoveToACornerOffersItsUnvisitedTargetsOnly) {
    // Square 10's targets are 18 and 29.
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        {{1, 13, 5, 17, 29, 10}, {10, 18}},  // from 29
        {{1, 13, 5, 26, 18, 10}, {10, 29}},  // from 18
    };
    for (const auto& [played, clickable] : cases) {
        Game game;
        game.play(played);
        // The knight's own square stays clickable, while the one it came from is visited and drops
        // out: arriving from 29 leaves 18.
        EXPECT_EQ(game.clickableSquares(), clickable) << "after " << played.size() << " clicks";
    }
}
