#pragma once

// What the benchmarks share: medians and percentiles, and their tables.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iostream>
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

// A number with a fixed count of decimals, for the result tables.
inline std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Prints a result table and, given a path, writes it there too.
inline void publish(const std::string& table, const std::string& path) {
    std::cout << table;
    if (!path.empty()) {
        std::ofstream(path) << table;
    }
}

}  // namespace bench
