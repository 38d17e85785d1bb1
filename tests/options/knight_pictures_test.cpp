#include <gtest/gtest.h>

#include "board_fixture.h"
#include "options/board_formats.h"
#include "options/knight_pictures.h"

using engine::Picture;
using testing_support::squaresShowing;
using testing_support::StartedBoard;

using KnightPictures = StartedBoard;

namespace {

// The chosen item is checked and disabled, its sibling unchecked and enabled.
void expectChosen(const engine::OptionItem& chosen, const engine::OptionItem& sibling) {
    EXPECT_TRUE(chosen.checked);
    EXPECT_FALSE(chosen.enabled);
    EXPECT_FALSE(sibling.checked);
    EXPECT_TRUE(sibling.enabled);
}

}  // namespace

TEST_F(KnightPictures, MenuStatesFollowTheChoice) {
    // Right after start-up only format 2 and knight 2 can be clicked.
    expectChosen(board.m1m3m1, board.m1m3m2);
    expectChosen(board.m1m2m1, board.m1m2m2);

    options::clickKnight2(board);
    EXPECT_EQ(board.d2.picture, Picture::Knight2);
    expectChosen(board.m1m2m2, board.m1m2m1);
    expectChosen(board.m1m3m1, board.m1m3m2);  // the format items are untouched

    options::clickKnight1(board);
    EXPECT_EQ(board.d2.picture, Picture::Knight1);
    expectChosen(board.m1m2m1, board.m1m2m2);
}

TEST_F(KnightPictures, ChangeInTheMiddleOfATourShowsOnTheNextSquareOnly) {
    play({1, 13, 34});
    options::clickKnight2(board);
    EXPECT_EQ(squaresShowing(board, Picture::Knight1), std::vector<int>{34});
    EXPECT_TRUE(squaresShowing(board, Picture::Knight2).empty());

    board.clickSquare(22);
    EXPECT_EQ(squaresShowing(board, Picture::Knight2), std::vector<int>{22});
    EXPECT_TRUE(squaresShowing(board, Picture::Knight1).empty());
}

TEST_F(KnightPictures, NewGameShowsTheNewKnightOnTheStartSquare) {
    options::clickKnight2(board);
    EXPECT_EQ(board.a(1).picture, Picture::Knight1);
    board.clickReset();
    EXPECT_EQ(board.a(1).picture, Picture::Knight2);
    options::clickKnight1(board);
    options::clickFormat2(board);
    EXPECT_EQ(board.a(1).picture, Picture::Knight1);
}
