#pragma once

#include <QProcessEnvironment>
#include <chrono>
#include <optional>
#include <string>

namespace desktop {

// The toolkit asks the desktop's D-Bus services as it starts (the session bus,
// the accessibility launcher on it, the accessibility bus), waiting 25 s for a
// hung service and for ever for a bus that never answers. Before it starts,
// this check asks the same in child processes killed when the time is up, and
// keeps the toolkit from whatever did not answer or could not be asked
// (busVerdicts). It writes the environment while the program has one thread,
// and nothing does again: the toolkit's threads read it without a lock.
class DesktopBusCheck {
  public:
    // Everything the check may wait, in all: far more than a working desktop
    // needs (a few ms); longer in the sanitizers' build (desktop/CMakeLists.txt).
    static constexpr std::chrono::milliseconds patience{KT_BUS_CHECK_PATIENCE_MS};

    static DesktopBusCheck beforeToolkitStarts(std::chrono::milliseconds within = patience);

    // Once the application exists: mail links open with the player's buses.
    void giveStartedProgramsThePlayersBuses() const;

    // The line said on standard error, or nothing when nothing was kept.
    const std::optional<std::string>& said() const { return said_; }

  private:
    std::optional<std::string> said_;
    std::optional<QProcessEnvironment> players_;  // when the toolkit's differs
};

}  // namespace desktop
