// The item of the current choice cannot be chosen again, nor a colour on the
// plain board: choosing it changes nothing now or later.

#include <gtest/gtest.h>

#include <functional>

#include "options/choices.h"
#include "tests/engine/tour_fixture.h"

using options::BoardFormat;
using options::Knight;
using testing_support::differences;
using testing_support::Game;
using testing_support::lookOf;

TEST(ChosenItems, ChoosingOneAgainChangesNothing) {
    using Choice = std::function<void(Game&)>;
    const Choice none = [](Game&) {};
    const Choice wooden = [](Game& g) { chooseFormat(g.appearance, g.tour, BoardFormat::Wooden); };
    const Choice plain = [](Game& g) { chooseFormat(g.appearance, g.tour, BoardFormat::Plain); };
    const Choice solid = [](Game& g) { chooseKnight(g.appearance, g.tour, Knight::Solid); };
    const Choice hollow = [](Game& g) { chooseKnight(g.appearance, g.tour, Knight::Hollow); };
    const Choice colour3 = [](Game& g) { options::chooseColour(g.appearance, 3); };
    const Choice colour2 = [](Game& g) { options::chooseColour(g.appearance, 2); };
    struct Case {
        const char* item;
        Choice before;
        Choice again;
    };
    const Case cases[] = {
        {"the wooden board at the start", none, wooden},
        {"the plain board once chosen", plain, plain},
        {"the wooden board once back",
         [&](Game& g) {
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
        for (Game* g : {&once, &twice}) {
            c.before(*g);
            g->play({1, 13, 34});
        }
        c.again(twice);
        EXPECT_EQ(twice.appearance, once.appearance) << c.item;
        EXPECT_EQ(differences(lookOf(twice.tour), lookOf(once.tour)), "") << c.item;
        for (Game* g : {&once, &twice}) {
            g->play({22});
        }
        EXPECT_EQ(differences(lookOf(twice.tour), lookOf(once.tour)), "")
            << c.item << ", next move";
    }
}
