// Whole tours found by the solver, played through clicks only.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tour_fixture.h"
#include "tour_solver.h"

using engine::Picture;
using testing_support::isTargetOf;
using testing_support::StartedGame;

class FullTour : public StartedGame {
  protected:
    // Plays the whole tour, checking that every next square is offered before
    // it is clicked; returns the move count at each completing click.
    std::vector<int> playTour() {
        std::vector<int> completions = play({1});
        for (std::size_t move = 1; move < solved.size(); ++move) {
            const int next = solved[move];
            EXPECT_TRUE(tour.square(next).clickable) << "move " << move + 1 << " to " << next;
            const auto more = play({next});
            completions.insert(completions.end(), more.begin(), more.end());
        }
        return completions;
    }

    const std::vector<int> solved = tour_solver::findKnightsTour();
};

TEST_F(FullTour, SolverFindsATourFromSquareOne) {
    ASSERT_EQ(solved.size(), 100u);
    EXPECT_EQ(solved.front(), 1);
    EXPECT_EQ(std::set<int>(solved.begin(), solved.end()).size(), 100u);
    for (std::size_t i = 1; i < solved.size(); ++i) {
        EXPECT_TRUE(isTargetOf(solved[i - 1], solved[i])) << solved[i - 1] << " -> " << solved[i];
    }
}

// Every square in turn is clicked as a move: each click offers the unvisited
// targets of that square and nothing else, and marks its visited targets.
TEST_F(FullTour, EveryMoveOffersOnlyTheUnvisitedTargetsOfTheKnightsSquare) {
    play({1});
    std::set<int> visited{1};
    for (std::size_t move = 1; move + 1 < solved.size(); ++move) {
        const int knight = solved[move];
        ASSERT_TRUE(play({knight}).empty()) << "move " << move + 1;
        visited.insert(knight);
        std::vector<int> clickable;
        for (int n = 1; n <= engine::squareCount; ++n) {
            const bool isVisited = visited.count(n) > 0;
            if (n == knight || (isTargetOf(knight, n) && !isVisited)) {
                clickable.push_back(n);
            }
            // A visited square shows the visited picture from the knight's
            // next move on: it is always a target of the square moved to.
            const Picture expected = n == knight ? Picture::SolidKnight
                                     : isVisited ? Picture::None
                                                 : Picture::WoodBoard;
            ASSERT_EQ(tour.square(n).picture, expected)
                << "square " << n << " at move " << move + 1;
        }
        ASSERT_EQ(clickableSquares(), clickable) << "move " << move + 1 << " to " << knight;
    }
}

TEST_F(FullTour, TheHundredthMoveCompletesTheTourOnceAndRepaintsTheBoard) {
    EXPECT_EQ(playTour(), std::vector<int>{100});
    EXPECT_EQ(tour.moveCount(), 100);
    const int final = solved.back();
    EXPECT_EQ(tour.knightSquare(), final);
    EXPECT_EQ(clickableSquares(), std::vector<int>{final});
    for (std::size_t i = 0; i < solved.size(); ++i) {
        EXPECT_EQ(tour.square(solved[i]).moveNumber, static_cast<int>(i) + 1);
    }
    // The board of a new game, then the final square's targets marked visited.
    for (int n = 1; n <= engine::squareCount; ++n) {
        Picture expected = Picture::WoodBoard;
        if (isTargetOf(final, n)) {
            expected = Picture::None;
        } else if (n == 1) {
            expected = Picture::SolidKnight;
        }
        EXPECT_EQ(tour.square(n).picture, expected) << "square " << n;
    }
}

TEST_F(FullTour, ClickingTheFinalSquareAgainCompletesTheTourAgain) {
    playTour();
    const auto before = testing_support::lookOf(tour);
    EXPECT_TRUE(tour.click(solved.back()).tourCompleted);
    EXPECT_EQ(testing_support::differences(testing_support::lookOf(tour), before), "");
}
