#include <gtest/gtest.h>

#include "board_fixture.h"

using engine::Picture;
using testing_support::CountingVictory;
using testing_support::enabledSquares;
using testing_support::StartedBoard;

TEST(DesignValues, BeforeStartUp) {
    CountingVictory victory;
    const engine::Board board{victory};
    EXPECT_EQ(board.a(1).caption, "1");
    EXPECT_EQ(board.a(1).picture, Picture::Knight1);
    EXPECT_EQ(enabledSquares(board), std::vector<int>{1});
    for (int n = 2; n <= 100; ++n) {
        EXPECT_EQ(board.a(n).caption, "0") << n;
        EXPECT_EQ(board.a(n).picture, Picture::None) << n;
    }
    for (int n = 1; n <= 100; ++n) {
        EXPECT_EQ(board.a(n).backColour, 0x80000018u) << n;
    }
    EXPECT_EQ(board.moveCount.value(), 0);
    EXPECT_EQ(board.d4.picture, Picture::None);
    EXPECT_EQ(board.d7.picture, Picture::None);
    EXPECT_EQ(board.d1.caption, "1");
    EXPECT_EQ(board.d2.caption, "0");
    for (const engine::OptionItem* item : {&board.m1m3m1, &board.m1m3m2, &board.m1m2m1,
                                           &board.m1m2m2, &board.m1m1m1, &board.m1m1m6}) {
        EXPECT_FALSE(item->checked);
        EXPECT_TRUE(item->enabled);
    }
}

TEST_F(StartedBoard, StateAfterStartUp) {
    EXPECT_EQ(board.a(1).caption, "1");
    EXPECT_EQ(board.a(1).picture, Picture::Knight1);
    for (int n = 2; n <= 100; ++n) {
        EXPECT_EQ(board.a(n).caption, "0") << n;
        EXPECT_EQ(board.a(n).picture, Picture::WoodBoard) << n;
        EXPECT_EQ(board.a(n).backColour, 0x80000018u) << n;
    }
    EXPECT_EQ(enabledSquares(board), std::vector<int>{1});
    EXPECT_EQ(board.moveCount.value(), 1);

    struct HolderCase {
        const engine::Holder& holder;
        Picture picture;
    };
    const HolderCase holders[] = {
        {board.d1, Picture::WoodBoard}, {board.d2, Picture::Knight1}, {board.d3, Picture::None},
        {board.d4, Picture::Knight1},   {board.d5, Picture::Knight2}, {board.d6, Picture::Cross},
        {board.d7, Picture::WoodBoard},
    };
    for (const auto& [holder, picture] : holders) {
        EXPECT_EQ(holder.picture, picture);
    }
    EXPECT_EQ(board.d3.caption, "");

    EXPECT_TRUE(board.m1m3m1.checked);
    EXPECT_FALSE(board.m1m3m1.enabled);
    EXPECT_FALSE(board.m1m3m2.checked);
    EXPECT_TRUE(board.m1m3m2.enabled);
    EXPECT_TRUE(board.m1m2m1.checked);
    EXPECT_FALSE(board.m1m2m1.enabled);
    EXPECT_FALSE(board.m1m2m2.checked);
    EXPECT_TRUE(board.m1m2m2.enabled);
    for (const engine::OptionItem* item : {&board.m1m1m1, &board.m1m1m2, &board.m1m1m3,
                                           &board.m1m1m4, &board.m1m1m5, &board.m1m1m6}) {
        EXPECT_FALSE(item->checked);
        EXPECT_TRUE(item->enabled);
    }
    EXPECT_EQ(victory.shown, 0);
}
