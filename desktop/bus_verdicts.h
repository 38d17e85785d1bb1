#pragma once

#include <optional>
#include <string>

namespace desktop {

// How far the questions to a bus got before its child ended or was killed
// (bus_reports.h says how a child tells it).
enum class Reached {
    Unchecked,    // its child could not be started
    Nothing,      // neither the connection nor its Hello answered in time
    FailsAtOnce,  // no bus there: the toolkit fails at once too
    Hello,        // the bus answered; its service did not, in time
    Everything,   // the registry answered, or the launcher said whether and where
};

// What the check's children learned of the buses the toolkit would use.
struct BusesLearned {
    std::optional<Reached> namedBus;    // the accessibility bus in the environment, if named
    std::optional<Reached> sessionBus;  // and its launcher, when there is a bus to ask
    std::string launchersBus;           // where the launcher says a screen reader listens
    Reached launchersBusReached = Reached::Nothing;
    std::string whyUnchecked;  // why a child could not be started
    // From Qt 6.8, a bridge that found its bus through the launcher asks it
    // again, 25 s a question, whenever the launcher's status changes.
    bool toolkitAsksLauncherAgain = false;
};

// What the toolkit is given for each bus variable instead of the player's
// value ("" to unset it), and the line for standard error when a bus is kept.
struct BusVerdicts {
    std::optional<std::string> sessionBus;        // DBUS_SESSION_BUS_ADDRESS
    std::optional<std::string> accessibilityBus;  // AT_SPI_BUS_ADDRESS
    std::optional<std::string> line;
};

// Keeps the toolkit from every bus or service that did not answer in time, or
// could not be asked, so that the window comes up at once and plays with mouse
// and keyboard; the line says whether a screen reader can follow. No I/O.
BusVerdicts busVerdicts(const BusesLearned& learned);

}  // namespace desktop
