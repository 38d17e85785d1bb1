#pragma once

namespace ui {

// Without a display the toolkit would abort. Say so in one line on standard
// error and leave with status 1 instead; meant to wrap the application's
// construction, where the display is opened.
void exitCleanlyWithoutDisplay();

// Undo the above once the application runs.
void restoreMessageHandling();

}  // namespace ui
