#pragma once

#include "appearance.h"

namespace options {

// The player's choices in the options menus. A choice whose item is disabled
// (the current one, or a colour on the plain board) is ignored, as its menu
// item would ignore the click.

// The chosen board; false if ignored. The plain board fixes the colour to
// "Цвет 1", which stays chosen when the wooden board comes back. A new board
// means a new game (game::Game starts it).
bool chooseFormat(Appearance& appearance, BoardFormat format);

// The chosen knight; false if ignored.
bool chooseKnight(Appearance& appearance, Knight knight);

// "Цвет k" for every square.
void chooseColour(Appearance& appearance, int k);

}  // namespace options
