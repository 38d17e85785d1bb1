#pragma once

#include <optional>
#include <string>

#include "bus_verdicts.h"

namespace desktop {

// What the bus check's children write to the game: a line for each step
// reached on a bus, a keyword for the step. A child killed mid-question has
// said how far it got; a line cut short says nothing. No I/O.

// The line for a step reached on the bus asked (FailsAtOnce, Hello, Everything).
std::string stepLine(Reached step);

// The session bus's last step when its launcher names the screen reader's bus:
// the step and the address in one line, which a pipe never splits, so the
// address comes whole or not at all. The lines after it are that bus's.
std::string launchersBusLine(const std::string& address);

// How far a child got on the bus it asked: Unchecked when it could not be
// started (nothing said), Nothing when it said nothing before it was killed.
Reached reachedOnBus(const std::optional<std::string>& said);

// The session bus, and the bus its launcher named, from its child's report.
void learnThroughSessionBus(const std::optional<std::string>& said, BusesLearned& learned);

}  // namespace desktop
