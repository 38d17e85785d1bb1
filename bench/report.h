#pragma once

// What the benchmarks share: medians and percentiles, and their tables.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// The value below which the given share of the samples lie (nearest rank):
// 0.5 gives the median, 0.99 the 99th percentile.
inline double percentile(std::vector<double> samples, double share) {
    if (samples.empty()) {
        throw std::invalid_argument("no samples");
    }
    std::sort(samples.begin(), samples.end());
    const double rank = std::ceil(share * static_cast<double>(samples.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return samples[std::min(index, samples.size() - 1)];
}

inline double median(const std::vector<double>& samples) {
    return percentile(samples, 0.5);
}

// A number with a fixed count of decimals, for the result tables: always with
// a decimal point, whatever the locale (Qt takes the user's at start-up), so
// that every table reads alike and other programs can read it.
inline std::string fixed(double value, int decimals) {
    char text[64];
    const auto written =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, decimals);
    return std::string(text, written.ptr);
}

// Prints a result table and, given a path, writes it there too.
inline void publish(const std::string& table, const std::string& path) {
    std::cout << table;
    if (!path.empty()) {
        std::ofstream(path) << table;
    }
}

}  // namespace bench
