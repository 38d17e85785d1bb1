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

// What the toolkit would find of the screen reader's bus through the
// session bus's accessibility launcher.
enum class ThroughLauncher {
    NoScreenReader,  // no launcher, no screen reader, or a bus that fails at once
    Answers,         // the bus answers, and so does its registry if one runs
    RegistrySilent,  // the bus answers; the registry owns its name and does not
    Silent,          // the launcher, or the bus it names, does not answer
};

ThroughLauncher throughLauncher(const BusesLearned& learned) {
    if (learned.sessionBus == Reached::Hello) {
        return ThroughLauncher::Silent;
    }
    if (learned.sessionBus != Reached::Everything || learned.launchersBus.empty()) {
        return ThroughLauncher::NoScreenReader;
    }
    switch (learned.launchersBusReached) {
        case Reached::FailsAtOnce:
            return ThroughLauncher::NoScreenReader;
        case Reached::Hello:
            return ThroughLauncher::RegistrySilent;
        case Reached::Everything:
            return ThroughLauncher::Answers;
        default:
            return ThroughLauncher::Silent;
    }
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
    const ThroughLauncher through =
        namedHeard ? ThroughLauncher::NoScreenReader : throughLauncher(learned);
    // The toolkit finds no session bus at an address that fails at once.
    // Without the accessibility bus's variable it asks the launcher on the
    // session bus for one; with an address that fails at once, its
    // screen-reader bridge stays off and never asks the launcher, and the
    // session bus is kept for the rest of the game.
    if (silent(learned.sessionBus)) {
        keep(made.sessionBus, noBusAddress, learned.sessionBus, "the session bus does not answer");
    } else if (through == ThroughLauncher::Silent) {
        keep(made.sessionBus, noBusAddress, learned.sessionBus,
             "the desktop's accessibility service does not answer");
    }
    if (learned.namedBus && silent(learned.namedBus)) {
        keep(made.accessibilityBus, "", learned.namedBus, "the accessibility bus does not answer");
    }
    const bool registrySilent = namedHeard ? learned.namedBus == Reached::Hello
                                           : through == ThroughLauncher::RegistrySilent;
    if (registrySilent) {
        keep(made.accessibilityBus, noBusAddress, std::nullopt,
             "the desktop's accessibility registry does not answer");
    }
    // Given the bus's address, the bridge uses that bus and never asks the
    // launcher again. (Before Qt 6.8 a bridge given the address stays off,
    // and asks again only for a new launcher.)
    if (!made.sessionBus && through == ThroughLauncher::Answers &&
        learned.toolkitAsksLauncherAgain) {
        made.accessibilityBus = learned.launchersBus;
    }
    if (!why.empty()) {
        std::string line = "knights-tour: ";
        for (const std::string& reason : why) {
            line += reason + "; ";
        }
        const bool screenReaderLost =
            registrySilent || (!namedHeard && through != ThroughLauncher::Answers);
        made.line = line + "the game runs without " +
                    (why.size() > 1 || unchecked ? "them" : "it") +
                    (screenReaderLost ? ", and without screen-reader support." : ".");
    }
    return made;
}

}  // namespace desktop
