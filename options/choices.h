#pragma once

#include "appearance.h"
#include "engine/tour.h"

namespace options {

// The player's choices in the options menus. A choice whose item is disabled
// (the current one, or a colour on the plain board) is ignored, as its menu
// item would ignore the click.

// Starts a new game on the chosen board. The plain board fixes the colour to
// "Цвет 1", which stays chosen when the wooden board comes back.
void chooseFormat(Appearance& appearance, engine::Tour& tour, BoardFormat format);

// The knight picture for the moves to come: the squares keep what they show.
void chooseKnight(Appearance& appearance, engine::Tour& tour, Knight knight);

// "Цвет k" for every square; the tour goes on unchanged.
void chooseColour(Appearance& appearance, int k);

}  // namespace options
