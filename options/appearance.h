#pragma once

#include <optional>

#include "engine/tour.h"
#include "system_colour.h"

namespace options {

// Menu "Фотмат" (so spelled): "Вариант 1" is the wooden board, whose visited squares show
// their plain colour; "Вариант 2" the plain board, whose visited squares are
// crossed out and whose colour is fixed to "Цвет 1".
enum class BoardFormat { Wooden, Plain };

// Menu "Конь": "Вариант 1" a solid knight, "Вариант 2" a hollow one.
enum class Knight { Solid, Hollow };

// Menu "Цвет": "Цвет 1"..."Цвет 6".
constexpr int squareColourCount = 6;

// The player's appearance choices. The game starts with the wooden board, the
// solid knight and no colour chosen; the squares then wear "Цвет 1"'s colour.
struct Appearance {
    BoardFormat format = BoardFormat::Wooden;
    Knight knight = Knight::Solid;
    std::optional<int> colour;  // 1...6 once the player or the plain board chose one

    friend bool operator==(const Appearance&, const Appearance&) = default;
};

// The pictures the tour hands out under these choices.
engine::TourPictures picturesFor(const Appearance& appearance);

// The back colour of every square.
SystemColour squareColourFor(const Appearance& appearance);

// The desktop colour of "Цвет k", k = 1...6. Throws std::out_of_range otherwise.
SystemColour squareColour(int k);

}  // namespace options
