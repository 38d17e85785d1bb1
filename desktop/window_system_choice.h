#pragma once

#include <functional>
#include <string>

namespace desktop {

// The platform plugin the game asks the toolkit for, where it knows better
// than the toolkit's own choice; empty to leave the choice to the toolkit.
//
// GNOME Shell on Wayland has no server-side decorations: Qt before 6.8 draws
// its own title bars there (minimise and maximise boxes on every dialog, and
// a minimised dialog leaves the board blocked with nothing to bring it back),
// and Qt before 6.8 cannot say that a window is a modal dialog, so the shell
// places dialogs as it places new windows, at the top left of the screen. The
// same Qt through Xwayland gets the shell's own title bars, and dialogs
// attached over the board. From Qt 6.8 the dialogs of the game are the main
// window's dialogs there natively, but a window with no owner is an ordinary
// window to a Wayland shell, minimise box and all: the box that refuses a
// second start, which has no main window to belong to, goes through Xwayland
// on every Qt, where it is a dialog. A player's own choice (QT_QPA_PLATFORM)
// stands.
enum class Run { Game, RefusedSecondStart };
std::string preferredPlatform(const std::function<const char*(const char*)>& environment,
                              int qtMajor, int qtMinor, Run run);

// The toolkit's arguments: the program's own, with the preferred platform
// named when there is one. An argument, not the environment: the mail
// program the game starts must not inherit it. The result lives as long as
// the program.
char** argumentsWithPlatform(int& argc, char* argv[], const std::string& platform);

}  // namespace desktop
