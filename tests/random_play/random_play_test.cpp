// Many games of random clicks and menu choices on the tour and the options,
// every event checked against the play model. The run is seeded:
//   KT_RANDOM_SEED  the seed (a fixed one by default), printed by every run
//   KT_RANDOM_GAMES how many games (a few seconds' worth by default)
// A failure names the seed, the game and the event, so the same command with
// the same KT_RANDOM_SEED plays the same events up to the same fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/knight_targets.h"
#include "engine/tour.h"
#include "game/game.h"
#include "options/appearance.h"
#include "tests/random_play/invariants.h"

namespace {

using board_invariants::PlayModel;

constexpr std::uint64_t defaultSeed = 20240611;
constexpr std::uint64_t defaultGames = 5000;

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    std::uint64_t value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    const auto [rest, error] = std::from_chars(text, end, value);
    if (error != std::errc() || rest != end) {
        throw std::invalid_argument(std::string(name) + " is not a whole number: " + text);
    }
    return value;
}

enum class Kind { Square, Reset, Colour, Format, Knight };

struct Event {
    Kind kind;
    int arg = 0;
};

std::string describe(const Event& e) {
    switch (e.kind) {
        case Kind::Square:
            return "click square " + std::to_string(e.arg);
        case Kind::Reset:
            return "Reset";
        case Kind::Colour:
            return "colour " + std::to_string(e.arg);
        case Kind::Format:
            return "format " + std::to_string(e.arg);
        case Kind::Knight:
            return "knight " + std::to_string(e.arg);
    }
    return "?";
}

// The game the events go to, as the window holds it.
struct Game {
    game::Game played;
    int completions = 0;  // clicks that completed the tour
};

// The same event to the game and to the model.
void apply(const Event& e, Game& game, PlayModel& model) {
    switch (e.kind) {
        case Kind::Square:
            model.clickSquare(e.arg);
            game.completions += game.played.click(e.arg).tourCompleted ? 1 : 0;
            break;
        case Kind::Reset:
            model.clickReset();
            game.played.newGame();
            break;
        case Kind::Colour:
            model.clickColour(e.arg);
            game.played.chooseColour(e.arg);
            break;
        case Kind::Format:
            model.clickFormat(e.arg);
            game.played.chooseFormat(e.arg == 1 ? options::BoardFormat::Wooden
                                                : options::BoardFormat::Plain);
            break;
        case Kind::Knight:
            model.clickKnight(e.arg);
            game.played.chooseKnight(e.arg == 1 ? options::Knight::Solid : options::Knight::Hollow);
            break;
    }
}

// How a game is played: a touring player mostly moves on, and mostly by
// Warnsdorff's rule (the offer with the fewest onward squares), so that many
// games go deep and some complete the tour; a wandering player does anything.
struct Style {
    double move;        // click an offered square (or the knight at the start)
    double warnsdorff;  // ...chosen by Warnsdorff's rule, else at random
    double repeat;      // click the knight's square again
    double disabled;    // click a square that takes no clicks
    double colour;
    double knight;
    double reset;
    // Whatever is left over chooses a board format item.
};

constexpr Style touring{0.90, 0.97, 0.03, 0.03, 0.02, 0.015, 0.003};
constexpr Style wandering{0.50, 0.30, 0.10, 0.12, 0.10, 0.08, 0.05};

class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint64_t seed) : rng_(seed) {}

    const Style& pickStyle() { return chance(0.7) ? touring : wandering; }

    Event next(const PlayModel& model, const Style& style) {
        const std::vector<int> offers = model.offers();
        if (offers.empty() && model.path().size() > 1) {
            return stuck(model);  // a dead end or the completed tour
        }
        double r = uniform();
        if ((r -= style.move) < 0) {
            if (offers.empty()) {
                return {Kind::Square, model.knightSquare()};  // square 1 shows its targets
            }
            return {Kind::Square,
                    chance(style.warnsdorff) ? warnsdorff(model, offers) : pick(offers)};
        }
        if ((r -= style.repeat) < 0) {
            return {Kind::Square, model.knightSquare()};
        }
        if ((r -= style.disabled) < 0) {
            return disabledSquare(model);
        }
        return option(r, style);
    }

  private:
    // Nothing to move to: look around a little, then start again.
    Event stuck(const PlayModel& model) {
        if (chance(0.3)) {
            return chance(0.8) ? Event{Kind::Reset} : Event{Kind::Format, number(1, 2)};
        }
        switch (number(0, 3)) {
            case 0:
                return {Kind::Square, model.knightSquare()};
            case 1:
                return disabledSquare(model);
            case 2:
                return {Kind::Colour, number(1, 6)};
            default:
                return {Kind::Knight, number(1, 2)};
        }
    }

    // The menu events, any item: a checked one takes no click.
    Event option(double r, const Style& style) {
        if ((r -= style.colour) < 0) {
            return {Kind::Colour, number(1, 6)};
        }
        if ((r -= style.knight) < 0) {
            return {Kind::Knight, number(1, 2)};
        }
        if ((r -= style.reset) < 0) {
            return {Kind::Reset};
        }
        return {Kind::Format, number(1, 2)};
    }

    Event disabledSquare(const PlayModel& model) {
        int n = 0;
        do {
            n = number(1, engine::squareCount);
        } while (model.squareEnabled(n));
        return {Kind::Square, n};
    }

    int warnsdorff(const PlayModel& model, const std::vector<int>& offers) {
        auto onward = [&](int n) {
            const auto targets = engine::knightTargets(n);
            return std::count_if(targets.begin(), targets.end(),
                                 [&](int t) { return !model.visited(t); });
        };
        std::vector<int> best;
        long fewest = 9;
        for (int n : offers) {
            const long count = onward(n);
            if (count < fewest) {
                best.clear();
                fewest = count;
            }
            if (count == fewest) {
                best.push_back(n);
            }
        }
        return pick(best);
    }

    int pick(const std::vector<int>& from) {
        return from[static_cast<std::size_t>(number(0, static_cast<int>(from.size()) - 1))];
    }
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    bool chance(double p) { return uniform() < p; }

    std::mt19937_64 rng_;
};

class RandomPlay : public ::testing::Test {
  protected:
    // What the game and its completed tours break of the model, if anything.
    std::optional<std::string> broken() const {
        if (auto b =
                board_invariants::check(played.played.tour(), played.played.appearance(), model)) {
            return b;
        }
        if (played.completions != model.victoryRequests()) {
            return "the tour completed " + std::to_string(played.completions) +
                   " times, expected " + std::to_string(model.victoryRequests());
        }
        return std::nullopt;
    }

    Game played;
    PlayModel model;
};

TEST_F(RandomPlay, EveryEventKeepsTheBoardAsThePlayerLeftIt) {
    const std::uint64_t seed = fromEnvironment("KT_RANDOM_SEED", defaultSeed);
    const std::uint64_t games = fromEnvironment("KT_RANDOM_GAMES", defaultGames);
    std::cout << "random play: KT_RANDOM_SEED=" << seed << " KT_RANDOM_GAMES=" << games << '\n';

    ASSERT_EQ(broken(), std::nullopt) << "at the start";
    RandomPlayer player(seed);
    std::uint64_t eventIndex = 0;
    std::uint64_t completed = 0;
    std::size_t deepest = 0;
    std::deque<std::string> recent;  // the last events, for the failure message
    constexpr std::size_t eventsPerGameCap = 1000;

    for (std::uint64_t game = 0; game < games; ++game) {
        const Style& style = player.pickStyle();
        bool gameCompleted = false;
        // A game lasts until something starts a new one.
        for (std::size_t e = 0; e < eventsPerGameCap; ++e, ++eventIndex) {
            const Event event = player.next(model, style);
            recent.push_back(describe(event));
            if (recent.size() > 12) {
                recent.pop_front();
            }
            const bool startsNewGame =
                event.kind == Kind::Reset ||
                (event.kind == Kind::Format && model.formatEnabled(event.arg));
            std::optional<std::string> fault;
            try {
                apply(event, played, model);
                fault = broken();
            } catch (const std::exception& error) {
                fault = std::string("exception: ") + error.what();
            }
            if (fault) {
                std::ostringstream trail;
                for (const std::string& s : recent) {
                    trail << "\n  " << s;
                }
                FAIL() << *fault << "\nat game " << game << ", event " << eventIndex << " ("
                       << describe(event) << ")"
                       << "\nreplay with KT_RANDOM_SEED=" << seed << " KT_RANDOM_GAMES=" << game + 1
                       << "\nlast events, oldest first:" << trail.str();
            }
            deepest = std::max(deepest, model.path().size());
            gameCompleted = gameCompleted || model.tourComplete();
            if (startsNewGame) {
                break;
            }
        }
        completed += gameCompleted ? 1 : 0;
    }
    std::cout << "random play: " << eventIndex << " events, " << completed
              << " tours completed, deepest game " << deepest << " moves, " << played.completions
              << " completing clicks\n";
    if (games >= defaultGames) {
        EXPECT_GE(completed, 1u) << "no game completed the tour";
        EXPECT_GE(played.completions, 1) << "no click completed the tour";
    }
}

}  // namespace
