#pragma once

namespace ui {

// Tells the player that the game is already running.
void showAlreadyRunning();

}  // namespace ui
