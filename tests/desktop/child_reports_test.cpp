// Tasks run in child processes, killed when the time is up: what they said
// comes back, and no process, zombie or descriptor of theirs is left.
#include "desktop/child_reports.h"

#include "open_descriptors.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <future>
#include <string>
#include <thread>

namespace {

using desktop::ChildReport;
using desktop::Clock;
using desktop::reportsWithin;
using namespace std::chrono_literals;

// Whether the process still runs: gone and zombies do not.
bool runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    std::getline(stat, field, ')');
    char state = 'X';
    stat >> state;
    return stat && state != 'Z' && state != 'X';
}

bool anyChildLeft() {
    return ::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD;
}

// A task that says its pid, then what it was given, then never ends.
desktop::ChildTask saysThenHangs(std::string words) {
    return [words](const ChildReport& report) {
        report.say(std::to_string(::getpid()) + " " + words);
        for (;;) {
            ::pause();
        }
    };
}

TEST(ChildReports, TasksThatEndAreHeardWhole) {
    const auto reports = reportsWithin({[](const ChildReport& report) { report.say("one"); },
                                        [](const ChildReport& report) {
                                            report.say("two,");
                                            report.say(" and three");
                                        },
                                        [](const ChildReport&) {}},
                                       Clock::now() + 10s);
    EXPECT_EQ(reports.said, (std::vector<std::optional<std::string>>{"one", "two, and three", ""}));
    EXPECT_EQ(reports.whyNotStarted, "");
    EXPECT_FALSE(anyChildLeft());
}

// The hung child and the quick one side by side: the quick one is heard at
// once, the hung one's words before the deadline count, and the call returns
// at the deadline (far sooner than the hang check's bound) with both
// children killed, reaped and their pipes closed. The deadline leaves a busy
// machine time to run both children at all.
TEST(ChildReports, AHungTaskIsKilledAtTheDeadlineLeavingNothing) {
    const int descriptors = openDescriptors();
    const auto started = Clock::now();
    const auto reports = reportsWithin(
        {saysThenHangs("hung"), [](const ChildReport& report) { report.say("quick"); }},
        started + 2s);
    EXPECT_GE(Clock::now() - started, 2s);
    EXPECT_LT(Clock::now() - started, 10s);
    ASSERT_EQ(reports.said.size(), 2U);
    EXPECT_EQ(reports.said[1], "quick");
    const pid_t hung = std::stoi(reports.said[0].value_or(""));
    EXPECT_EQ(reports.said[0], std::to_string(hung) + " hung");
    EXPECT_FALSE(runs(hung));
    EXPECT_FALSE(anyChildLeft());
    EXPECT_EQ(openDescriptors(), descriptors);
}

// A parent killed while its child hangs (the game killed during its check)
// takes the child with it.
TEST(ChildReports, AChildEndsWithItsKilledParent) {
    int pidPipe[2];
    ASSERT_EQ(::pipe(pidPipe), 0);
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        ::close(pidPipe[0]);
        reportsWithin({[&](const ChildReport&) {
                          const ChildReport toTest{pidPipe[1]};
                          toTest.say(std::to_string(::getpid()) + "\n");
                          for (;;) {
                              ::pause();
                          }
                      }},
                      Clock::now() + 1h);
        ::_exit(0);
    }
    ::close(pidPipe[1]);
    std::string said;
    char c = 0;
    while (::read(pidPipe[0], &c, 1) == 1 && c != '\n') {
        said += c;
    }
    ::close(pidPipe[0]);
    const pid_t child = std::stoi(said);
    EXPECT_TRUE(runs(child));
    ::kill(parent, SIGKILL);
    ASSERT_EQ(::waitpid(parent, nullptr, 0), parent);
    const auto deadline = Clock::now() + 5s;
    while (runs(child) && Clock::now() < deadline) {
        ::usleep(10000);
    }
    EXPECT_FALSE(runs(child));
}

// A child forked while another thread runs could wait for ever on a lock
// that thread held: with a second thread, no child is started, and the
// reports say why.
TEST(ChildReports, NoChildIsStartedBesideASecondThread) {
    std::promise<void> end;
    std::thread second([ended = end.get_future()] { ended.wait(); });
    const auto reports = reportsWithin({[](const ChildReport& report) { report.say("forked"); }},
                                       Clock::now() + 10s);
    end.set_value();
    second.join();
    EXPECT_EQ(reports.said, std::vector<std::optional<std::string>>{std::nullopt});
    EXPECT_EQ(reports.whyNotStarted, "the program may fork with one thread only, and it runs 2");
    EXPECT_FALSE(anyChildLeft());
}

}  // namespace
