#pragma once

// What the memory benchmarks read after each round: the heap the program
// holds and its resident memory. Needs a QCoreApplication.
//
// Before reading, the posted events run out (a closed dialog is deleted then)
// and malloc_trim gives the allocator's free pages back to the system, so that
// pages kept free do not hide what is still referenced. The heap is glibc's
// mallinfo2().uordblks, or under AddressSanitizer its own count of allocated
// bytes. glibc counts the blocks its per-thread caches (tcache) keep for reuse
// as in use; tools/bench --soak turns those caches off, so that the heap is
// what the program holds.

#include <malloc.h>
#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "report.h"

#if defined(__SANITIZE_ADDRESS__)
#define KT_BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KT_BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef KT_BENCH_UNDER_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC ships no header for the sanitizer's allocator statistics; its run-time
// library has them all the same.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

namespace bench {

#ifdef KT_BENCH_UNDER_ASAN
inline constexpr bool underAsan = true;
#else
inline constexpr bool underAsan = false;
#endif

struct MemoryReading {
    long heapBytes = 0;
    long rssKiB = 0;
};

inline long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("no VmRSS in /proc/self/status");
}

inline long heapInUse() {
#ifdef KT_BENCH_UNDER_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

// Lets everything the last action set going run out: posted events, deferred
// deletes, the X server's replies.
inline void settle() {
    for (int pass = 0; pass < 3; ++pass) {
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline MemoryReading readMemory() {
    settle();
    malloc_trim(0);
    return {heapInUse(), residentKiB()};
}

// What the memory benchmarks are told: how many rounds to count, how many to
// play first as a warm-up, where to write the table and whether a missed
// goal fails the run. Exits with a usage message on anything else.
struct RoundOptions {
    int rounds = 30;
    int warmUp = 5;
    std::string tablePath;
    bool check = false;
};

inline RoundOptions parseRoundOptions(int argc, char* argv[], const char* program) {
    RoundOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            options.rounds = std::stoi(argv[++i]);
        } else if (arg == "--warm-up" && i + 1 < argc) {
            options.warmUp = std::stoi(argv[++i]);
        } else if (arg == "--table" && i + 1 < argc) {
            options.tablePath = argv[++i];
        } else if (arg == "--check") {
            options.check = true;
        } else {
            options.rounds = 0;
        }
    }
    if (options.rounds < 1 || options.warmUp < 0) {
        std::fprintf(stderr,
                     "usage: %s [--rounds N ≥ 1] [--warm-up N ≥ 0] [--table FILE] [--check]\n",
                     program);
        std::exit(2);
    }
    return options;
}

// The readings of a run of rounds, the first taken before the first round,
// and the goals they are held to: the heap comes back after each round to
// within 1 KiB of where it stood before it, and RSS grows by less than a page
// (4 KiB) over ten rounds (from the lowest of its first three readings to the
// lowest of its last three, for ten rounds). Under AddressSanitizer RSS holds
// the freed blocks it keeps in quarantine, so only the heap is judged there.
struct Rounds {
    static constexpr long heapToleranceBytes = 1024;
    static constexpr double pageKiB = 4.0;

    const char* name;
    std::vector<MemoryReading> readings;

    // Room for the readings of so many rounds, made before the first, so
    // that the readings themselves take no heap while they are counted.
    void reserveFor(int rounds) { readings.reserve(static_cast<std::size_t>(rounds) + 1); }

    void record(const MemoryReading& reading) {
        readings.push_back(reading);
        const MemoryReading& first = readings.front();
        std::printf("%-8s %3zu  heap %9ld B (%+7ld)  RSS %7ld KiB (%+5ld)\n", name,
                    readings.size() - 1, reading.heapBytes, reading.heapBytes - first.heapBytes,
                    reading.rssKiB, reading.rssKiB - first.rssKiB);
        std::fflush(stdout);
    }

    long worstRoundGrowthBytes() const {
        long worst = 0;
        for (std::size_t i = 1; i < readings.size(); ++i) {
            worst = std::max(worst, readings[i].heapBytes - readings[i - 1].heapBytes);
        }
        return worst;
    }
    long heapGrowthBytes() const { return readings.back().heapBytes - readings.front().heapBytes; }
    // RSS over the run, for ten rounds, from the lowest of the first three
    // readings to the lowest of the last three. A single reading may stand a
    // page high: malloc_trim gives back a free page that is touched again just
    // after the reading, or finds it in use, as the heap happens to lie (on
    // Debian 13, VmRSS read 36268 and 36272 KiB by turns over ten rounds in
    // which the heap stood still).
    double rssKiBPerTenRounds() const {
        const long window = std::min<long>(3, static_cast<long>(readings.size()));
        const long growth = lowestRss(readings.end() - window, readings.end()) -
                            lowestRss(readings.begin(), readings.begin() + window);
        return static_cast<double>(growth) * 10.0 / static_cast<double>(readings.size() - 1);
    }
    using Reading = std::vector<MemoryReading>::const_iterator;
    static long lowestRss(Reading from, Reading to) {
        return std::ranges::min_element(from, to, {}, &MemoryReading::rssKiB)->rssKiB;
    }
    bool met() const {
        return worstRoundGrowthBytes() <= heapToleranceBytes &&
               (underAsan || rssKiBPerTenRounds() < pageKiB);
    }
    // What --check fails on: the heap's goal, and RSS growing by more than a
    // page over ten rounds. A single page is let through, as a page touched
    // for the first time may land in any round.
    bool passesCheck() const {
        return worstRoundGrowthBytes() <= heapToleranceBytes &&
               (underAsan || rssKiBPerTenRounds() <= pageKiB);
    }

    static std::string tableHeader() {
        return "| | heap, worst growth in a round | heap growth per round | RSS growth per 10 "
               "rounds | met (≤ 1 KiB a round, < 4 KiB per 10 rounds) |\n"
               "|---|---|---|---|---|\n";
    }
    std::string tableRow() const {
        const double rounds = static_cast<double>(readings.size() - 1);
        return std::string("| ") + name + " | " +
               fixed(static_cast<double>(worstRoundGrowthBytes()) / 1024.0, 2) + " KiB | " +
               fixed(static_cast<double>(heapGrowthBytes()) / rounds / 1024.0, 2) + " KiB | " +
               (underAsan ? std::string("not judged under ASan")
                          : fixed(rssKiBPerTenRounds(), 1) + " KiB") +
               " | " + (met() ? "yes" : "no") + " |\n";
    }
};

}  // namespace bench
