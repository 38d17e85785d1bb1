#pragma once

// Whether a Google Benchmark run failed, and why. Google Benchmark 1.8 (Debian
// 13) replaced a run's error_occurred and error_message with skipped and
// skip_message; 1.7 (Debian 12) has only the former.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace bench {

template <typename Run>
std::optional<std::string> failureOf(const Run& run) {
    if constexpr (requires { run.skip_message; }) {
        using Skipped = decltype(run.skipped);
        if (run.skipped == Skipped::SkippedWithError) {
            return run.skip_message;
        }
    } else {
        if (run.error_occurred) {
            return run.error_message;
        }
    }
    return std::nullopt;
}

}  // namespace bench
