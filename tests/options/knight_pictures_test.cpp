/*
 * Checks that choosing a knight changes the menu items at once, but the board only when the knight
 * is next drawn, which a move, a new game or a format change does. The tests start from a fresh
 * wooden board with the solid knight, choose through game, then read the items from appearance and
 * the pictures from tour.
 */
#include <gtest/gtest.h>

#include "options/option_items.h"
#include "tests/options/game_fixture.h"

using engine::Picture;
using options::BoardFormat;
using options::ItemState;
using options::Knight;
using testing_support::StartedChoosingGame;

using KnightPictures = StartedChoosingGame;

namespace {

// The two flags are opposite in both states: the checked item cannot be chosen again.
constexpr ItemState chosen{.checked = true, .enabled = false};
constexpr ItemState offered{.checked = false, .enabled = true};

}  // namespace

TEST_F(KnightPictures, TheItemsFollowTheChoiceAndLeaveTheFormatItemsAlone) {
    EXPECT_EQ(options::knightItem(appearance, Knight::Solid), chosen);
    EXPECT_EQ(options::knightItem(appearance, Knight::Hollow), offered);

    game.chooseKnight(Knight::Hollow);
    EXPECT_EQ(options::knightItem(appearance, Knight::Solid), offered);
    EXPECT_EQ(options::knightItem(appearance, Knight::Hollow), chosen);
    EXPECT_EQ(options::formatItem(appearance, BoardFormat::Wooden), chosen);
    EXPECT_EQ(options::formatItem(appearance, BoardFormat::Plain), offered);

    game.chooseKnight(Knight::Solid);
    EXPECT_EQ(options::knightItem(appearance, Knight::Solid), chosen);
    EXPECT_EQ(options::knightItem(appearance, Knight::Hollow), offered);
}

TEST_F(KnightPictures, AChangeMidTourShowsFromTheNextMoveOn) {
    play({1, 13, 34});
    game.chooseKnight(Knight::Hollow);
    // The knight on 34 was drawn before the choice, so it stays solid until the move to 22.
    EXPECT_EQ(squaresShowing(Picture::SolidKnight), std::vector<int>{34});
    EXPECT_TRUE(squaresShowing(Picture::HollowKnight).empty());
    EXPECT_EQ(tour.moveCount(), 3);

    play({22});
    EXPECT_EQ(squaresShowing(Picture::HollowKnight), std::vector<int>{22});
    EXPECT_TRUE(squaresShowing(Picture::SolidKnight).empty());
}

TEST_F(KnightPictures, NewGamesAndFormatChangesShowTheChosenKnightOnSquareOne) {
    game.chooseKnight(Knight::Hollow);
    EXPECT_EQ(tour.square(1).picture, Picture::SolidKnight);  // drawn before the choice
    game.newGame();
    EXPECT_EQ(squaresShowing(Picture::HollowKnight), std::vector<int>{1});
    // A format change starts a new game, so the knight is drawn on square 1 again. Comparing with
    // a one-element list also shows that no second knight is left on the board.
    game.chooseFormat(BoardFormat::Plain);
    EXPECT_EQ(squaresShowing(Picture::HollowKnight), std::vector<int>{1});
    game.chooseFormat(BoardFormat::Wooden);
    EXPECT_EQ(squaresShowing(Picture::HollowKnight), std::vector<int>{1});

    game.chooseKnight(Knight::Solid);
    game.newGame();
    EXPECT_EQ(squaresShowing(Picture::SolidKnight), std::vector<int>{1});
}
