/*
 * Decides from the environment, Qt version and kind of run whether to ask for X11 ahead of
 * Wayland, then splices that choice into the argument list; an empty choice leaves the arguments
 * untouched.
 */
#include "window_system_choice.h"

#include <sstream>
#include <vector>

namespace desktop {
namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// XDG_CURRENT_DESKTOP is a colon-separated list ("ubuntu:GNOME").
bool namesDesktop(const char* desktops, const std::string& wanted) {
    std::istringstream list(isSet(desktops) ? desktops : "");
    std::string name;
    while (std::getline(list, name, ':')) {
        if (name == wanted) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string preferredPlatform(const std::function<const char*(const char*)>& environment,
                              int qtMajor, int qtMinor, Run run) {
    const bool qtKnowsGnomeDialogs = qtMajor > 6 || (qtMajor == 6 && qtMinor >= 8);
    // Any one of these leaves the choice to Qt: on 6.8 a Game stops at the first, while a
    // RefusedSecondStart goes on to the environment tests.
    if ((qtKnowsGnomeDialogs && run == Run::Game) || isSet(environment("QT_QPA_PLATFORM")) ||
        !isSet(environment("WAYLAND_DISPLAY")) || !isSet(environment("DISPLAY")) ||
        !namesDesktop(environment("XDG_CURRENT_DESKTOP"), "GNOME")) {
        return {};
    }
    return "xcb;wayland";  // Wayland still, should Xwayland refuse the game
}

char** argumentsWithPlatform(int& argc, char* argv[], const std::string& platform) {
    if (platform.empty()) {
        return argv;
    }
    // Static because the returned array points into them; another call with a platform overwrites
    // the earlier result.
    static std::string platformName;
    static std::vector<char*> arguments;
    platformName = platform;
    arguments.assign(argv, argv + argc);
    static char option[] = "-platform";
    // Goes in behind the program name: argc 2 becomes 4, the terminating null not counted.
    arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), {option, platformName.data()});
    arguments.push_back(nullptr);
    argc = static_cast<int>(arguments.size()) - 1;
    return arguments.data();
}

}  // namespace desktop
