#include <gtest/gtest.h>

#include "tour_fixture.h"
#include "tour_solver.h"

using testing_support::differences;
using testing_support::Game;
using testing_support::lookOf;

TEST(NewGame, LooksLikeAFreshStartWhereverItComes) {
    const auto fresh = lookOf(Game{}.tour);
    const std::vector<int> before[] = {
        {},                      // right after the start
        {1},                     // the first moves offered
        {1, 22},                 // after the first move
        {1, 22, 34, 13, 5, 17},  // in the middle of a tour
        {1, 13, 5, 26, 18, 10},  // at a dead end
    };
    for (const auto& played : before) {
        Game game;
        game.play(played);
        game.tour.newGame();
        EXPECT_EQ(differences(lookOf(game.tour), fresh), "") << played.size() << " clicks";
        // The first move of the new game is move 2.
        game.play({1, 13});
        EXPECT_EQ(game.tour.square(13).moveNumber, 2) << played.size() << " clicks";
        EXPECT_EQ(game.tour.moveCount(), 2);
    }
}

TEST(NewGame, AfterACompletedTourAnotherWholeTourCanBePlayed) {
    const auto solved = tour_solver::findKnightsTour();
    std::vector<int> clicks{1};  // the knight first, to see its targets
    clicks.insert(clicks.end(), solved.begin() + 1, solved.end());
    Game game;
    ASSERT_EQ(game.play(clicks), std::vector<int>{100});

    game.tour.newGame();
    EXPECT_EQ(differences(lookOf(game.tour), lookOf(Game{}.tour)), "");
    EXPECT_EQ(game.play(clicks), std::vector<int>{100});
}
