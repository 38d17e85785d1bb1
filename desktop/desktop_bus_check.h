#pragma once

#include <QProcessEnvironment>
#include <chrono>
#include <optional>
#include <string>

namespace desktop {

// The toolkit asks the desktop's D-Bus services while it starts: it connects
// to the session bus, asks the accessibility launcher whether a screen reader
// may listen and where the accessibility bus is, and connects to that bus.
// Each of those waits 25 s for a hung service, and for ever for a bus that
// accepts the connection and never answers. Before the toolkit starts, this
// check asks the same questions in child processes that are killed when the
// time is up, and keeps the toolkit from whatever did not answer or could
// not be asked (busVerdicts), saying so in one line on standard error.
//
// The environment is written only here, while the program has one thread,
// and never again: the toolkit's threads read it without a lock.
class DesktopBusCheck {
  public:
    // Everything the check may wait, in all: well under a quarter second, and
    // far more than a working desktop needs (a few milliseconds). The
    // sanitizers' unoptimised build waits longer (see desktop/CMakeLists.txt).
    static constexpr std::chrono::milliseconds patience{KT_BUS_CHECK_PATIENCE_MS};

    static DesktopBusCheck beforeToolkitStarts(std::chrono::milliseconds within = patience);

    // Once the application exists: when the check changed a bus variable,
    // mail links open with the player's own values of them.
    void giveStartedProgramsThePlayersBuses() const;

    // The line said on standard error, or nothing when nothing was kept.
    const std::optional<std::string>& said() const { return said_; }

  private:
    std::optional<std::string> said_;
    std::optional<QProcessEnvironment> players_;  // when the toolkit's differs
};

}  // namespace desktop
