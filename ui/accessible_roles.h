#pragma once

namespace ui {

// Tells assistive technology that the dialogs are dialogs and the victory
// message an alert; to the toolkit they are plain windows, which a screen
// reader would take for a filler. Only the role changes: the name is the
// title, the texts are the labels inside. The game's buttons get their own
// interface too (accessible_game_button.h). Safe to call more than once; call
// it before the first dialog or button is asked for its interface.
void useOwnAccessibleInterfaces();

}  // namespace ui
