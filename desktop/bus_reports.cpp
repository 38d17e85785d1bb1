/*
 * Turns steps reached on a bus into text lines and reads such lines back into Reached values.
 * Writing and reading share one keyword table, so the two directions can't drift apart. Both
 * readers take a report line by line and let the last line they understand decide. The session
 * bus's report may also hold a launcher's line, which splits it between two buses.
 */
#include "bus_reports.h"

#include <array>
#include <string_view>
#include <utility>

namespace desktop {
namespace {

constexpr std::array<std::pair<Reached, std::string_view>, 3> keywords{{
    {Reached::FailsAtOnce, "no-bus"},
    {Reached::Hello, "hello"},
    {Reached::Everything, "answered"},
}};
constexpr std::string_view launchersBusKeyword = "answered-naming ";

std::optional<Reached> stepNamed(std::string_view line) {
    for (const auto& [step, keyword] : keywords) {
        if (line == keyword) {
            return step;
        }
    }
    return std::nullopt;
}

// The whole lines of a report, up to the end or to the launcher's line.
struct Lines {
    std::string_view text;
    // An unfinished tail stays in text and ends the reading: "hello\nansw" gives "hello", then
    // nullopt.
    std::optional<std::string_view> next() {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        return line;
    }
};

// The last step said; a line not understood is no step.
Reached furthestStep(Lines lines) {
    Reached reached = Reached::Nothing;
    while (const auto line = lines.next()) {
        // The latest known keyword wins, even over a step that stands later in the enum.
        reached = stepNamed(*line).value_or(reached);
    }
    return reached;
}

}  // namespace

std::string stepLine(Reached step) {
    for (const auto& [named, keyword] : keywords) {
        if (named == step) {
            return std::string(keyword) + '\n';
        }
    }
    // Unchecked and Nothing have no keyword, so they yield an empty string without a newline.
    return {};
}

std::string launchersBusLine(const std::string& address) {
    return std::string(launchersBusKeyword) + address + '\n';
}

Reached reachedOnBus(const std::optional<std::string>& said) {
    return said ? furthestStep(Lines{*said}) : Reached::Unchecked;
}

void learnThroughSessionBus(const std::optional<std::string>& said, BusesLearned& learned) {
    if (!said) {
        learned.sessionBus = Reached::Unchecked;
        return;
    }
    Lines lines{*said};
    Reached reached = Reached::Nothing;
    while (const auto line = lines.next()) {
        if (line->starts_with(launchersBusKeyword)) {
            learned.sessionBus = Reached::Everything;
            learned.launchersBus = std::string(line->substr(launchersBusKeyword.size()));
            // Only the lines still unread count here: "hello\nanswered-naming
            // unix:path=/x\nhello\n" leaves sessionBus at Everything and launchersBusReached at
            // Hello.
            learned.launchersBusReached = furthestStep(lines);
            return;
        }
        reached = stepNamed(*line).value_or(reached);
    }
    learned.sessionBus = reached;
}

}  // namespace desktop
