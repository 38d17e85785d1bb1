// What the game does with what its children learned of the desktop's buses:
// how far each bus got, read from what the children wrote, which bus
// variables the toolkit is given instead of the player's, and the one line
// that says why.
#include "desktop/bus_verdicts.h"
#include "desktop/bus_reports.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using desktop::BusesLearned;
using desktop::Reached;

// A Unix socket address whose path is no socket, so a connection to it fails at once instead of
// waiting for an answer. In the tables it is the value expected when a variable must lead the
// toolkit nowhere.
constexpr const char* noBus = "unix:path=/dev/null";
// The parentheses keep this word and the next from being taken for a bus address when a failed
// comparison prints them.
constexpr const char* unset = "(unset)";
constexpr const char* players = "(the player's)";
constexpr const char* launchers = "unix:path=/run/a11y-bus";

// What the toolkit gets for a variable: its value, unset, or the player's.
std::string given(const std::optional<std::string>& replacement) {
    // An absent replacement and an empty one are different verdicts: the first leaves the player's
    // variable as it is, the second removes it. Folding them together would hide a mix-up of the
    // two from the tables.
    if (!replacement) {
        return players;
    }
    return replacement->empty() ? unset : *replacement;
}

// Builds one row's input by hand, without going through the children's report text. An empty first
// argument means that no accessibility bus was named; the second is how far the session bus got.
BusesLearned learned(std::optional<Reached> named, std::optional<Reached> session,
                     Reached launchersBus = Reached::Nothing, bool launcherNamesBus = false,
                     bool qt68 = false) {
    BusesLearned learned;
    learned.namedBus = named;
    learned.sessionBus = session;
    // launchersBus counts only together with launcherNamesBus. Without that flag the address and
    // its progress keep their defaults, so a row cannot describe progress on a bus nobody named.
    if (launcherNamesBus) {
        learned.launchersBus = launchers;
        learned.launchersBusReached = launchersBus;
    }
    learned.toolkitAsksLauncherAgain = qt68;
    return learned;
}

// The session and accessibility columns hold the words that given() returns, not raw replacements.
// An empty line means the game has nothing to tell the player.
struct Row {
    const char* what;
    BusesLearned learned;
    std::string session;
    std::string accessibility;
    std::optional<std::string> line;
};

// A std::string rather than a literal, so that the rows can append it with +; adjacent literals
// are joined before that + applies. Rows whose line ends in a plain full stop expect no loss of
// screen-reader support to be reported, as when the named bus is silent but the launcher's bus
// answers.
const std::string lost = ", and without screen-reader support.";

TEST(BusVerdicts, EachBusThatDoesNotAnswerIsKeptFromTheToolkit) {
    // One name serves both kinds of empty column, since nullopt converts to an optional Reached as
    // well as to an optional string.
    const std::nullopt_t none = std::nullopt;
    const Reached no = Reached::Nothing, atOnce = Reached::FailsAtOnce, hello = Reached::Hello,
                  all = Reached::Everything, unchecked = Reached::Unchecked;
    // Read a row as: what was learned, then the session variable, the accessibility variable and
    // the line. For example, learned(none, hello) is a session bus that let the game in but gave
    // no further answer, so the session variable becomes noBus and the accessibility one stays the
    // player's. A silent named bus is replaced according to the launcher's: unset if there is
    // none, its address if it answers, noBus if its registry hangs.
    const Row rows[] = {
        {"no bus at all", learned(none, none), players, players, none},
        {"a session bus without a screen reader", learned(none, all), players, players, none},
        {"a session bus that fails at once", learned(none, atOnce), players, players, none},
        {"the screen reader's desktop, Qt 6.4", learned(none, all, all, true), players, players,
         none},
        {"the screen reader's desktop, Qt 6.8: its bus given, the launcher never asked again",
         learned(none, all, all, true, true), players, launchers, none},
        {"a named bus that answers", learned(all, all, all, true, true), players, players, none},
        {"a named bus that fails at once", learned(atOnce, no), noBus, players,
         "knights-tour: the session bus does not answer; the game runs without it."},
        {"a silent session bus", learned(none, no), noBus, players,
         "knights-tour: the session bus does not answer; the game runs without it" + lost},
        {"a hung launcher", learned(none, hello), noBus, players,
         "knights-tour: the desktop's accessibility service does not answer; the game runs "
         "without it" +
             lost},
        {"the launcher's bus never lets the game in", learned(none, all, no, true, true), noBus,
         players,
         "knights-tour: the desktop's accessibility service does not answer; the game runs "
         "without it" +
             lost},
        {"the launcher's bus fails at once", learned(none, all, atOnce, true, true), players,
         players, none},
        {"a hung registry on the launcher's bus", learned(none, all, hello, true, true), players,
         noBus,
         "knights-tour: the desktop's accessibility registry does not answer; the game runs "
         "without it" +
             lost},
        {"a hung registry on the named bus", learned(hello, all), players, noBus,
         "knights-tour: the desktop's accessibility registry does not answer; the game runs "
         "without it" +
             lost},
        {"a silent named bus, no launcher", learned(no, all), players, unset,
         "knights-tour: the accessibility bus does not answer; the game runs without it" + lost},
        {"a silent named bus, the launcher's bus answers", learned(no, all, all, true, true),
         players, launchers,
         "knights-tour: the accessibility bus does not answer; the game runs without it."},
        {"a silent named bus and a hung launcher", learned(no, hello), noBus, unset,
         "knights-tour: the desktop's accessibility service does not answer; the accessibility "
         "bus does not answer; the game runs without them" +
             lost},
        {"a silent named bus, a hung registry on the launcher's", learned(no, all, hello, true),
         players, noBus,
         "knights-tour: the accessibility bus does not answer; the desktop's accessibility "
         "registry does not answer; the game runs without them" +
             lost},
        {"no child started", learned(unchecked, unchecked), noBus, unset,
         "knights-tour: the desktop's services could not be checked (Too many open files); the "
         "game runs without them" +
             lost},
        {"the session bus's child not started", learned(none, unchecked), noBus, players,
         "knights-tour: the desktop's services could not be checked (Too many open files); the "
         "game runs without them" +
             lost},
        {"the session bus's child not started, the named bus answers", learned(all, unchecked),
         noBus, players,
         "knights-tour: the desktop's services could not be checked (Too many open files); the "
         "game runs without them."},
    };
    // Copied, not referenced, because the table is const and the reason is filled in below.
    for (Row row : rows) {
        SCOPED_TRACE(row.what);
        // Given to every row, though only lines for an unchecked bus quote it. The other rows thus
        // also prove that the reason does not slip into their lines.
        row.learned.whyUnchecked = "Too many open files";
        const auto verdicts = desktop::busVerdicts(row.learned);
        EXPECT_EQ(given(verdicts.sessionBus), row.session);
        EXPECT_EQ(given(verdicts.accessibilityBus), row.accessibility);
        EXPECT_EQ(verdicts.line, row.line);
    }
}

// The children's reports as they come through the pipe, a keyword a line:
// none when a child could not be started, what it said before it ended or was
// killed otherwise.
TEST(BusVerdicts, TheChildrensReportsSayHowFarEachBusGot) {
    const std::nullopt_t none = std::nullopt;
    const Reached no = Reached::Nothing, atOnce = Reached::FailsAtOnce, hello = Reached::Hello,
                  all = Reached::Everything, unchecked = Reached::Unchecked;
    // A std::string, so that the reports below can be put together with + around it.
    const std::string named = "unix:path=/run/a11y-bus";
    // The first two strings are the inputs, the rest is what must be read from them. In a session
    // report, steps after "answered-naming" belong to the launcher's bus: "hello, answered-naming
    // X, hello" gives Everything for the session bus, X as the launcher's bus and Hello for X.
    const struct {
        const char* what;
        std::optional<std::string> namedSaid;
        std::optional<std::string> sessionSaid;
        std::optional<Reached> namedBus;
        // Not optional, unlike namedBus: a missing session report still gives a value, Unchecked.
        Reached sessionBus;
        std::string launchersBus;
        Reached launchersBusReached;
        std::optional<std::string> line;
    } rows[] = {
        {"the screen reader's desktop", none,
         "hello\nanswered-naming " + named + "\nhello\nanswered\n", none, all, named, all, none},
        {"no screen reader", none, "hello\nanswered\n", none, all, "", no, none},
        {"a hung launcher", none, "hello\n", none, hello, "", no,
         "knights-tour: the desktop's accessibility service does not answer; the game runs "
         "without it, and without screen-reader support."},
        {"a silent session bus", none, "", none, no, "", no,
         "knights-tour: the session bus does not answer; the game runs without it, and without "
         "screen-reader support."},
        {"no session bus", none, "no-bus\n", none, atOnce, "", no, none},
        {"the launcher's bus never lets the game in", none,
         "hello\nanswered-naming " + named + "\n", none, all, named, no,
         "knights-tour: the desktop's accessibility service does not answer; the game runs "
         "without it, and without screen-reader support."},
        {"a hung registry on the launcher's bus", none,
         "hello\nanswered-naming " + named + "\nhello\n", none, all, named, hello,
         "knights-tour: the desktop's accessibility registry does not answer; the game runs "
         "without it, and without screen-reader support."},
        {"a named bus that answers", "hello\nanswered\n", "hello\nanswered\n", all, all, "", no,
         none},
        {"a named bus with a hung registry", "hello\n", "hello\nanswered\n", hello, all, "", no,
         "knights-tour: the desktop's accessibility registry does not answer; the game runs "
         "without it, and without screen-reader support."},
        {"a line cut short is not said", "hello\nansw", "hello\nanswered\n", hello, all, "", no,
         "knights-tour: the desktop's accessibility registry does not answer; the game runs "
         "without it, and without screen-reader support."},
        {"a line not understood is no step", "hello\nregistry-hung\n", "hello\nanswered\n", hello,
         all, "", no,
         "knights-tour: the desktop's accessibility registry does not answer; the game runs "
         "without it, and without screen-reader support."},
        {"a named bus that fails at once", "no-bus\n", "", atOnce, no, "", no,
         "knights-tour: the session bus does not answer; the game runs without it."},
        {"no child started", none, none, none, unchecked, "", no,
         "knights-tour: the desktop's services could not be checked (Too many open files); the "
         "game runs without them, and without screen-reader support."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        BusesLearned learned;
        // A missing report can mean that no bus was named or that its child did not start. The
        // call is made only if the row has a report or expects a result; otherwise namedBus stays
        // empty, which stands for no named bus.
        if (row.namedSaid || row.namedBus) {
            learned.namedBus = desktop::reachedOnBus(row.namedSaid);
        }
        // Fills the session bus's progress, the launcher's address and the launcher's progress
        // from the one report.
        desktop::learnThroughSessionBus(row.sessionSaid, learned);
        // Must be set before busVerdicts runs, as the line for an unchecked bus quotes it; the
        // reports do not carry it.
        learned.whyUnchecked = "Too many open files";
        EXPECT_EQ(learned.namedBus, row.namedBus);
        EXPECT_EQ(learned.sessionBus, row.sessionBus);
        EXPECT_EQ(learned.launchersBus, row.launchersBus);
        EXPECT_EQ(learned.launchersBusReached, row.launchersBusReached);
        // Carries the row through to the player's line, so a report read wrongly shows up here
        // too.
        EXPECT_EQ(desktop::busVerdicts(learned).line, row.line);
    }
}

// What the children write is what the reports above read.
TEST(BusVerdicts, TheChildrenWriteOneKeywordALine) {
    // The newline is part of the step: the reader ignores a line without one, as the "hello\nansw"
    // row above shows, where the bus stays at Hello.
    EXPECT_EQ(desktop::stepLine(Reached::FailsAtOnce), "no-bus\n");
    EXPECT_EQ(desktop::stepLine(Reached::Hello), "hello\n");
    EXPECT_EQ(desktop::stepLine(Reached::Everything), "answered\n");
    // The address follows the keyword after one space and runs to the end of the line, the same
    // form the session reports above are built in.
    EXPECT_EQ(desktop::launchersBusLine(launchers),
              std::string("answered-naming ") + launchers + "\n");
}

}  // namespace
