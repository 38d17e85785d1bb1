// The item of the current choice cannot be chosen again, nor a colour on the
// plain board: choosing it changes nothing now or later.

#include <gtest/gtest.h>

#include <functional>

#include "options/option_items.h"
#include "tests/options/game_fixture.h"

using options::BoardFormat;
using options::Knight;
using testing_support::differences;
using Game = testing_support::ChoosingGame;
using testing_support::lookOf;

// Two games get the same choices and clicks, except that one also gets the repeated choice.
// Comparing them with each other spares each case its own expected board.
TEST(ChosenItems, ChoosingOneAgainChangesNothing) {
    using Choice = std::function<void(Game&)>;
    const Choice none = [](Game&) {};
    const Choice wooden = [](Game& g) { g.game.chooseFormat(BoardFormat::Wooden); };
    const Choice plain = [](Game& g) { g.game.chooseFormat(BoardFormat::Plain); };
    const Choice solid = [](Game& g) { g.game.chooseKnight(Knight::Solid); };
    const Choice hollow = [](Game& g) { g.game.chooseKnight(Knight::Hollow); };
    const Choice colour3 = [](Game& g) { g.game.chooseColour(3); };
    const Choice colour2 = [](Game& g) { g.game.chooseColour(2); };
    struct Case {
        const char* item;
        Choice before;
        Choice again;
    };
    // "before" makes the item current, or for the last case puts the game on the plain board,
    // where colours are disabled; "again" is the choice that must then do nothing.
    const Case cases[] = {
        {"the wooden board at the start", none, wooden},
        {"the plain board once chosen", plain, plain},
        {"the wooden board once back",
         [&](Game& g) {
             // Going to plain and back makes wooden current through a real switch, not as the
             // starting default.
             plain(g);
             wooden(g);
         },
         wooden},
        {"the solid knight at the start", none, solid},
        {"the hollow knight once chosen", hollow, hollow},
        {"\"Цвет 3\" once chosen", colour3, colour3},
        {"\"Цвет 2\" on the plain board", plain, colour2},
    };
    for (const Case& c : cases) {
        Game once, twice;  // twice gets the choice again in the middle of a tour
        // Pointers let the loop act on the two games themselves, not on copies.
        for (Game* g : {&once, &twice}) {
            c.before(*g);
            g->play({1, 13, 34});
        }
        // Both games stand at move 3 here, so a format choice that wrongly took effect would start
        // a new game and drop the count to 1.
        c.again(twice);
        EXPECT_EQ(twice.appearance, once.appearance) << c.item;
        EXPECT_EQ(differences(lookOf(twice.tour), lookOf(once.tour)), "") << c.item;
        // One more move, 34 to 22, brings out a change that the repeated choice left hidden until
        // the next click.
        for (Game* g : {&once, &twice}) {
            g->play({22});
        }
        EXPECT_EQ(differences(lookOf(twice.tour), lookOf(once.tour)), "")
            << c.item << ", next move";
    }
}
