// Which window system the game asks the toolkit for: Xwayland under GNOME on
// Wayland with a Qt that cannot make its dialogs dialogs there, and for the
// box that refuses a second start, else the toolkit's own choice; and the
// arguments that carry it.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "desktop/window_system_choice.h"

namespace {

// Filled by position; run comes last and has a default, so rows for an ordinary game leave it out.
struct Case {
    const char* name;
    // Everything the choice can see: the test reads from this map and not from the process, so the
    // desktop the tests run on cannot change a result. An absent name is unset, which is not the
    // same as an empty value.
    std::map<std::string, std::string> environment;
    // The major version is fixed at 6 in the call, so 4 means Qt 6.4 and 11 means Qt 6.11.
    int qtMinor;
    // Empty when nothing is asked for. Qt tries a list such as "xcb;wayland" from left to right,
    // so Wayland remains if xcb cannot start.
    const char* expected;
    desktop::Run run = desktop::Run::Game;
};

// The full set of conditions for Xwayland. Other cases change one variable of it, so a different
// answer comes from that variable.
const std::map<std::string, std::string> gnomeOnWayland{
    {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "GNOME"}};

// Replaces a variable that is there, such as XDG_CURRENT_DESKTOP, or adds one that isn't, such as
// QT_QPA_PLATFORM. It works on a copy, leaving the shared environment as it was.
std::map<std::string, std::string> gnomeWith(const std::string& name, const std::string& value) {
    auto environment = gnomeOnWayland;
    environment[name] = value;
    return environment;
}

// Erasing a name that isn't there does nothing, so a misspelt one would quietly test plain GNOME.
std::map<std::string, std::string> gnomeWithout(const std::string& name) {
    auto environment = gnomeOnWayland;
    environment.erase(name);
    return environment;
}

// A case is shown by its name, in the test list and on failure.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class WindowSystemChoice : public testing::TestWithParam<Case> {};

TEST_P(WindowSystemChoice, PlatformAskedFor) {
    const Case& c = GetParam();
    // Answers as getenv does: null when unset, "" when set but empty, which the
    // EmptyWaylandDisplay case relies on. The pointer is into the case's own map and stays valid
    // throughout the call.
    const auto lookUp = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(desktop::preferredPlatform(lookUp, 6, c.qtMinor, c.run), c.expected);
}

// Pairs of rows show what decides. GNOME on Wayland with minor 8 gives "" for a game but
// "xcb;wayland" for a refused second start; with minor 4 both give "xcb;wayland". Under KDE even
// the refusal gives "". GoogleTest needs the names to be unique and without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    ByDesktop, WindowSystemChoice,
    testing::Values(Case{"GnomeWaylandQt64", gnomeOnWayland, 4, "xcb;wayland"},
                    Case{"UbuntusGnomeQt64", gnomeWith("XDG_CURRENT_DESKTOP", "ubuntu:GNOME"), 4,
                         "xcb;wayland"},
                    Case{"GnomeWaylandQt68", gnomeOnWayland, 8, ""},
                    Case{"GnomeWaylandQt611", gnomeOnWayland, 11, ""},
                    Case{"RefusalOnGnomeWaylandQt68", gnomeOnWayland, 8, "xcb;wayland",
                         desktop::Run::RefusedSecondStart},
                    Case{"RefusalOnGnomeWaylandQt64", gnomeOnWayland, 4, "xcb;wayland",
                         desktop::Run::RefusedSecondStart},
                    Case{"RefusalOnKdeWayland", gnomeWith("XDG_CURRENT_DESKTOP", "KDE"), 8, "",
                         desktop::Run::RefusedSecondStart},
                    Case{"PlayersOwnChoiceStands", gnomeWith("QT_QPA_PLATFORM", "wayland"), 4, ""},
                    Case{"NoXwayland", gnomeWithout("DISPLAY"), 4, ""},
                    Case{"GnomeOnX11", gnomeWithout("WAYLAND_DISPLAY"), 4, ""},
                    Case{"EmptyWaylandDisplay", gnomeWith("WAYLAND_DISPLAY", ""), 4, ""},
                    Case{"KdeWayland", gnomeWith("XDG_CURRENT_DESKTOP", "KDE"), 4, ""},
                    Case{"GnomeFlashbackIsNotGnome",
                         gnomeWith("XDG_CURRENT_DESKTOP", "GNOME-Flashback"), 4, ""},
                    Case{"NoDesktopNamed", gnomeWithout("XDG_CURRENT_DESKTOP"), 4, ""}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST(ToolkitArguments, PlatformFollowsTheProgramName) {
    char program[] = "knights-tour";
    char* argv[] = {program, nullptr};
    int argc = 1;
    char** arguments = desktop::argumentsWithPlatform(argc, argv, "xcb");
    // argc is updated by the call, from 1 to 3. This is an ASSERT because the lines below read up
    // to index 3, where the closing null must be.
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(arguments[0], "knights-tour");
    EXPECT_STREQ(arguments[1], "-platform");
    EXPECT_STREQ(arguments[2], "xcb");
    EXPECT_EQ(arguments[3], nullptr);
}

TEST(ToolkitArguments, UnchangedWithoutAPlatform) {
    char program[] = "knights-tour";
    char* argv[] = {program, nullptr};
    int argc = 1;
    // Compares pointers: with no platform the caller gets its own array back, not an equal copy.
    EXPECT_EQ(desktop::argumentsWithPlatform(argc, argv, ""), argv);
    EXPECT_EQ(argc, 1);
}

}  // namespace
