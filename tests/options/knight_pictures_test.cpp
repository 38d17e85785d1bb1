#include <gtest/gtest.h>

#include "options/choices.h"
#include "tests/engine/tour_fixture.h"

using engine::Picture;
using options::BoardFormat;
using options::ItemState;
using options::Knight;
using testing_support::StartedGame;

using KnightPictures = StartedGame;

namespace {

constexpr ItemState chosen{.checked = true, .enabled = false};
constexpr ItemState offered{.checked = false, .enabled = true};

}  // namespace

TEST_F(KnightPictures, TheItemsFollowTheChoiceAndLeaveTheFormatItemsAlone) {
    EXPECT_EQ(options::knightItem(appearance, Knight::Solid), chosen);
    EXPECT_EQ(options::knightItem(appearance, Knight::Hollow), offered);

    options::chooseKnight(appearance, tour, Knight::Hollow);
    EXPECT_EQ(options::knightItem(appearance, Knight::Solid), offered);
    EXPECT_EQ(options::knightItem(appearance, Knight::Hollow), chosen);
    EXPECT_EQ(options::formatItem(appearance, BoardFormat::Wooden), chosen);
    EXPECT_EQ(options::formatItem(appearance, BoardFormat::Plain), offered);

    options::chooseKnight(appearance, tour, Knight::Solid);
    EXPECT_EQ(options::knightItem(appearance, Knight::Solid), chosen);
    EXPECT_EQ(options::knightItem(appearance, Knight::Hollow), offered);
}

TEST_F(KnightPictures, AChangeMidTourShowsFromTheNextMoveOn) {
    play({1, 13, 34});
    options::chooseKnight(appearance, tour, Knight::Hollow);
    EXPECT_EQ(squaresShowing(Picture::SolidKnight), std::vector<int>{34});
    EXPECT_TRUE(squaresShowing(Picture::HollowKnight).empty());
    EXPECT_EQ(tour.moveCount(), 3);

    play({22});
    EXPECT_EQ(squaresShowing(Picture::HollowKnight), std::vector<int>{22});
    EXPECT_TRUE(squaresShowing(Picture::SolidKnight).empty());
}

TEST_F(KnightPictures, NewGamesAndFormatChangesShowTheChosenKnightOnSquareOne) {
    options::chooseKnight(appearance, tour, Knight::Hollow);
    EXPECT_EQ(tour.square(1).picture, Picture::SolidKnight);  // drawn before the choice
    tour.newGame();
    EXPECT_EQ(squaresShowing(Picture::HollowKnight), std::vector<int>{1});
    options::chooseFormat(appearance, tour, BoardFormat::Plain);
    EXPECT_EQ(squaresShowing(Picture::HollowKnight), std::vector<int>{1});
    options::chooseFormat(appearance, tour, BoardFormat::Wooden);
    EXPECT_EQ(squaresShowing(Picture::HollowKnight), std::vector<int>{1});

    options::chooseKnight(appearance, tour, Knight::Solid);
    tour.newGame();
    EXPECT_EQ(squaresShowing(Picture::SolidKnight), std::vector<int>{1});
}
