#include "bus_verdicts.h"

#include <vector>

namespace desktop {
namespace {

// An address that every D-Bus client fails to connect to at once.
constexpr const char* noBusAddress = "unix:path=/dev/null";

// A bus that did not answer in time, or that nothing asked.
bool silent(std::optional<Reached> reached) {
    return reached == Reached::Nothing || reached == Reached::Unchecked;
}

// How far the toolkit would get on the screen reader's bus it finds through
// the session bus's accessibility launcher: Nothing when the launcher does
// not answer, FailsAtOnce when there is no such bus to wait for.
Reached throughLauncher(const BusesLearned& learned) {
    if (learned.sessionBus == Reached::Hello) {
        return Reached::Nothing;
    }
    return learned.sessionBus == Reached::Everything && !learned.launchersBus.empty()
               ? learned.launchersBusReached
               : Reached::FailsAtOnce;
}

}  // namespace

BusVerdicts busVerdicts(const BusesLearned& learned) {
    BusVerdicts made;
    std::vector<std::string> why;
    const bool unchecked =
        learned.namedBus == Reached::Unchecked || learned.sessionBus == Reached::Unchecked;
    if (unchecked) {
        why.push_back("the desktop's services could not be checked (" + learned.whyUnchecked + ")");
    }
    const auto keep = [&](std::optional<std::string>& bus, const char* value,
                          std::optional<Reached> reached, const char* reason) {
        bus = value;
        if (reached != Reached::Unchecked) {
            why.emplace_back(reason);
        }
    };
    // A named bus that answers is the toolkit's way to the screen reader, and
    // then it never asks the launcher; without one, the launcher is.
    const bool namedHeard = learned.namedBus && !silent(learned.namedBus);
    const Reached screenReaderBus = namedHeard ? *learned.namedBus : throughLauncher(learned);
    // At an address that fails at once, the toolkit finds no bus. Given one
    // for the accessibility bus, its screen-reader bridge stays off and never
    // asks the launcher, and the session bus is kept for the rest of the game.
    if (silent(learned.sessionBus)) {
        keep(made.sessionBus, noBusAddress, learned.sessionBus, "the session bus does not answer");
    } else if (!namedHeard && screenReaderBus == Reached::Nothing) {
        keep(made.sessionBus, noBusAddress, learned.sessionBus,
             "the desktop's accessibility service does not answer");
    }
    if (learned.namedBus && silent(learned.namedBus)) {
        keep(made.accessibilityBus, "", learned.namedBus, "the accessibility bus does not answer");
    }
    const bool registrySilent = screenReaderBus == Reached::Hello;
    if (registrySilent) {
        keep(made.accessibilityBus, noBusAddress, std::nullopt,
             "the desktop's accessibility registry does not answer");
    }
    // Given the address, the bridge never asks the launcher again. (Before
    // Qt 6.8 a bridge given it stays off, and asks only a new launcher.)
    if (!namedHeard && !made.sessionBus && screenReaderBus == Reached::Everything &&
        learned.toolkitAsksLauncherAgain) {
        made.accessibilityBus = learned.launchersBus;
    }
    if (!why.empty()) {
        std::string line = "knights-tour: ";
        for (const std::string& reason : why) {
            line += reason + "; ";
        }
        const bool screenReaderLost =
            registrySilent || (!namedHeard && screenReaderBus != Reached::Everything);
        made.line = line + "the game runs without " +
                    (why.size() > 1 || unchecked ? "them" : "it") +
                    (screenReaderLost ? ", and without screen-reader support." : ".");
    }
    return made;
}

}  // namespace desktop
