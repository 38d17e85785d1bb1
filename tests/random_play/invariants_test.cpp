// The game check must notice a game that strays from the model in any one
// respect, or the random play proves nothing.

#include <gtest/gtest.h>

#include <functional>

#include "engine/tour.h"
#include "options/appearance.h"
#include "options/choices.h"
#include "tests/random_play/invariants.h"

namespace {

using board_invariants::check;
using board_invariants::PlayModel;
using engine::Picture;
using options::Knight;

// A game and the model, fed the same events unless a test says otherwise.
struct Played {
    void click(int n) {
        model.clickSquare(n);
        tour.click(n);
    }
    void clickAll(std::initializer_list<int> squares) {
        for (int n : squares) {
            click(n);
        }
    }
    void hollowKnightAndColour3() {
        model.clickKnight(2);
        appearance.knight = Knight::Hollow;
        // The tour draws with the pictures it was last handed, so changing the appearance alone
        // would leave it drawing the solid knight.
        tour.usePictures(options::picturesFor(appearance));
        model.clickColour(3);
        options::chooseColour(appearance, 3);
    }

    options::Appearance appearance;
    // Built from the appearance, which must therefore be declared first.
    engine::Tour tour{options::picturesFor(appearance)};
    PlayModel model;
};

// Squares 1, 13, 34, then the hollow knight and "Цвет 3", then 55: the knight
// stands on 55 drawn hollow and offers 36, 43, 47, 63, 67, 74 and 76.
Played playedToSquare55() {
    Played p;
    p.clickAll({1, 13, 34});
    p.hollowKnightAndColour3();
    p.click(55);
    return p;
}

TEST(GameCheck, PassesThePlayedGameAndTheModelAgreesWithIt) {
    const Played p = playedToSquare55();
    EXPECT_EQ(check(p.tour, p.appearance, p.model), std::nullopt);
    EXPECT_EQ(p.model.offers(), (std::vector<int>{36, 43, 47, 63, 67, 74, 76}));
    EXPECT_EQ(p.model.knightSquarePicture(), Picture::HollowKnight);
    EXPECT_EQ(p.tour.square(55).picture, Picture::HollowKnight);
}

// The game alone plays a new game through these squares.
std::function<void(Played&)> tourPlaysInstead(std::vector<int> squares) {
    // The squares are copied into the function, because it runs after this call has returned.
    return [squares](Played& p) {
        p.tour.newGame();
        for (int n : squares) {
            p.tour.click(n);
        }
    };
}

TEST(GameCheck, NamesTheFirstThingThatStrays) {
    struct Case {
        const char* fault;
        std::function<void(Played&)> stray;  // applied to the played game only
        // Text the message must contain. Where a fault breaks several rules, it is the one the
        // check reaches first.
        const char* named;
    };
    // For example, 1, 13, 34, 53 makes as many moves as the model has, so it passes moveCount and
    // fails on the knight's square.
    const Case cases[] = {
        {"one move more", [](Played& p) { p.tour.click(36); }, "moveCount"},
        {"another move from 34", tourPlaysInstead({1, 13, 34, 53}), "the knight's square"},
        {"another first move", tourPlaysInstead({1, 22, 34, 55}), "square 13 move number"},
        {"the knight's targets offered at the start",
         [](Played& p) {
             // The model gets the reset but not the click on square 1, so the move counts agree
             // and the first difference is that 13 is clickable.
             p.tour.newGame();
             p.model.clickReset();
             p.tour.click(1);
         },
         "square 13 clickable"},
        {"the knight drawn solid",
         [](Played& p) {
             p.tour.usePictures({});
             // New pictures show only at the next drawing, so the knight's square is clicked
             // again, which adds no move.
             p.tour.click(55);
         },
         "square 55 picture"},
        {"visited squares crossed on the wooden board",
         [](Played& p) {
             // The knight stays hollow so that square 55 still matches. Of the visited squares 1,
             // 13 and 34, only 34 is a target of 55, so the cross appears there.
             p.tour.usePictures({.knight = Picture::HollowKnight, .visited = Picture::Cross});
             p.tour.click(55);
         },
         "square 34 picture"},
        {"another colour", [](Played& p) { p.appearance.colour = 4; }, "square colour"},
        {"the plain board chosen",
         [](Played& p) { p.appearance.format = options::BoardFormat::Plain; },
         "format 1 item checked"},
        {"the solid knight chosen", [](Played& p) { p.appearance.knight = Knight::Solid; },
         "knight 1 item checked"},
        {"\"Цвет 1\" checked at the start",
         [](Played& p) {
             p = Played{};
             // Colours 0 and 1 give the squares the same colour, so the menu item is the first
             // thing to differ.
             p.appearance.colour = 1;
         },
         "colour 1 item checked"},
    };
    for (const Case& c : cases) {
        // A fresh game for each case keeps one fault from hiding another.
        Played strayed = playedToSquare55();
        c.stray(strayed);
        const auto found = check(strayed.tour, strayed.appearance, strayed.model);
        // Must end the test on failure, since the next statement reads the value in found.
        ASSERT_TRUE(found.has_value()) << c.fault;
        EXPECT_NE(found->find(c.named), std::string::npos) << c.fault << ": " << *found;
    }
}

}  // namespace
