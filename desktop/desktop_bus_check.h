#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace desktop {

// The toolkit asks the desktop's D-Bus services while it starts: it connects
// to the session bus, asks the accessibility launcher whether a screen reader
// may listen and where the accessibility bus is, and connects to that bus.
// Each of those waits 25 s for a hung service, and for ever for a bus that
// accepts the connection and never answers.
//
// Before the toolkit starts, this check asks the same questions itself,
// through libdbus in child processes that are killed when the time is up.
// When the session bus or the accessibility launcher does not answer in
// time, the toolkit starts without the session bus; when the accessibility
// bus named in the environment does not, without that variable; when the
// accessibility registry on the bus it would use does not, with an
// accessibility bus that fails at once, which keeps its screen-reader bridge
// off. The game then runs without the bridge unless an accessibility bus and
// its registry answer, and one line on standard error says so. When the
// screen reader listens and everything answers, a toolkit that would ask the
// launcher again later is given the accessibility bus's address, so that it
// never does.
//
// The environment is written only here, while the program has one thread,
// and never again: the toolkit's threads read it without a lock. The
// programs the game starts get the player's own bus variables back another
// way (giveStartedProgramsThePlayersBuses).
class DesktopBusCheck {
  public:
    // Everything the check may wait, in all: well under a quarter second, and
    // far more than a working desktop needs (a few milliseconds). The
    // sanitizers' unoptimised build waits longer (see desktop/CMakeLists.txt).
    static constexpr std::chrono::milliseconds patience{KT_BUS_CHECK_PATIENCE_MS};

    static DesktopBusCheck beforeToolkitStarts(std::chrono::milliseconds within = patience);

    // To be called once the application exists. When the check changed a
    // bus variable, mail links open with the player's own values of them.
    void giveStartedProgramsThePlayersBuses() const;

    // Why the buses are kept from the toolkit, or nothing when they are not.
    const std::optional<std::string>& unresponsive() const { return unresponsive_; }

  private:
    // A bus address variable, and the player's value of it.
    struct BusVariable {
        const char* name;
        bool replaced = false;
        std::optional<std::string> value;
    };
    // Gives the toolkit that address for the bus, or none.
    void giveToolkit(BusVariable& bus, const char* address);
    // The same, for a bus or service that does not answer.
    void keepFromToolkit(BusVariable& bus, const char* address, const char* why);

    std::optional<std::string> unresponsive_;
    BusVariable session_{"DBUS_SESSION_BUS_ADDRESS", false, std::nullopt};
    BusVariable accessibility_{"AT_SPI_BUS_ADDRESS", false, std::nullopt};
};

}  // namespace desktop
