#pragma once

// What the engine and options tests share: a game as the window starts it, and
// ways to look at its board as the player sees it.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/knight_targets.h"
#include "engine/tour.h"
#include "options/appearance.h"
#include "options/option_items.h"

namespace engine {

// Names the pictures in failure messages.
inline void PrintTo(Picture picture, std::ostream* os) {
    switch (picture) {
        case Picture::None:
            *os << "no picture";
            return;
        case Picture::WoodBoard:
            *os << "wood";
            return;
        case Picture::SolidKnight:
            *os << "solid knight";
            return;
        case Picture::HollowKnight:
            *os << "hollow knight";
            return;
        case Picture::Cross:
            *os << "cross";
            return;
    }
    *os << "picture " << static_cast<int>(picture);
}

}  // namespace engine

namespace options {

inline void PrintTo(const ItemState& item, std::ostream* os) {
    *os << (item.checked ? "checked" : "unchecked") << ", "
        << (item.enabled ? "enabled" : "disabled");
}

}  // namespace options

namespace testing_support {

inline std::vector<int> targetsOf(int n) {
    const auto targets = engine::knightTargets(n);
    return {targets.begin(), targets.end()};
}

inline bool isTargetOf(int from, int n) {
    for (int t : engine::knightTargets(from)) {
        if (t == n) {
            return true;
        }
    }
    return false;
}

// The squares from..to in increasing order.
inline std::vector<int> squaresFrom(int from, int to) {
    std::vector<int> squares;
    for (int n = from; n <= to; ++n) {
        squares.push_back(n);
    }
    return squares;
}

// Everything the player sees of the board, to compare boards whole.
struct BoardLook {
    // Per square 1...100: move number, clickable, picture.
    std::vector<std::tuple<int, bool, engine::Picture>> squares;
    int moveCount = 0;
    int knightSquare = 0;
};

inline BoardLook lookOf(const engine::Tour& tour) {
    BoardLook look{{}, tour.moveCount(), tour.knightSquare()};
    for (int n = 1; n <= engine::squareCount; ++n) {
        const engine::Square& s = tour.square(n);
        look.squares.emplace_back(s.moveNumber, s.clickable, s.picture);
    }
    return look;
}

// Where two looks differ, for a failure message; empty when they agree.
inline std::string differences(const BoardLook& actual, const BoardLook& expected) {
    std::ostringstream out;
    if (actual.moveCount != expected.moveCount) {
        out << "moveCount " << actual.moveCount << " instead of " << expected.moveCount << "; ";
    }
    if (actual.knightSquare != expected.knightSquare) {
        out << "knight on " << actual.knightSquare << " instead of " << expected.knightSquare
            << "; ";
    }
    for (std::size_t i = 0; i < actual.squares.size() && i < expected.squares.size(); ++i) {
        const auto& [number, clickable, picture] = actual.squares[i];
        const auto& [wantedNumber, wantedClickable, wantedPicture] = expected.squares[i];
        const std::size_t n = i + 1;
        if (number != wantedNumber) {
            out << "square " << n << " move " << number << " instead of " << wantedNumber << "; ";
        }
        if (clickable != wantedClickable) {
            out << "square " << n << (clickable ? " clickable; " : " not clickable; ");
        }
        if (picture != wantedPicture) {
            out << "square " << n << " shows " << ::testing::PrintToString(picture)
                << " instead of " << ::testing::PrintToString(wantedPicture) << "; ";
        }
    }
    if (actual.squares.size() != expected.squares.size()) {
        out << "a board of " << actual.squares.size() << " squares; ";
    }
    return out.str();
}

// Clicks the squares in turn and returns the move count at each click that
// completed the tour.
inline std::vector<int> play(engine::Tour& tour, const std::vector<int>& squares) {
    std::vector<int> completions;
    for (int n : squares) {
        if (tour.click(n).tourCompleted) {
            completions.push_back(tour.moveCount());
        }
    }
    return completions;
}

// The colour menu in one line: "x" checked and disabled, "-" unchecked and
// enabled, "d" unchecked and disabled, "?" checked and enabled.
inline std::string colourMenu(const options::Appearance& appearance) {
    std::string menu;
    for (int k = 1; k <= options::squareColourCount; ++k) {
        const options::ItemState item = options::colourItem(appearance, k);
        menu += item.checked ? (item.enabled ? '?' : 'x') : (item.enabled ? '-' : 'd');
    }
    return menu;
}

inline std::vector<int> clickableSquares(const engine::Tour& tour) {
    std::vector<int> squares;
    for (int n = 1; n <= engine::squareCount; ++n) {
        if (tour.square(n).clickable) {
            squares.push_back(n);
        }
    }
    return squares;
}

inline std::vector<int> squaresShowing(const engine::Tour& tour, engine::Picture picture) {
    std::vector<int> squares;
    for (int n = 1; n <= engine::squareCount; ++n) {
        if (tour.square(n).picture == picture) {
            squares.push_back(n);
        }
    }
    return squares;
}

// A game as the window starts it: the default appearance and a fresh tour
// showing its pictures.
struct Game {
    std::vector<int> clickableSquares() const { return testing_support::clickableSquares(tour); }
    std::vector<int> squaresShowing(engine::Picture picture) const {
        return testing_support::squaresShowing(tour, picture);
    }
    std::vector<int> play(const std::vector<int>& squares) {
        return testing_support::play(tour, squares);
    }

    options::Appearance appearance;
    engine::Tour tour{options::picturesFor(appearance)};
};

class StartedGame : public ::testing::Test, public Game {};

}  // namespace testing_support
