/*
 * Grows a single path square by square: findKnightsTour seeds it with the start, and extend
 * recurses until the path covers the board. Both share one path and one visited table by
 * reference, so the two must always describe the same squares.
 */
#include "tour_solver.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/knight_targets.h"

namespace tour_solver {
namespace {

using Visited = std::array<bool, engine::squareCount + 1>;

int onwardMoves(int n, const Visited& visited) {
    const auto targets = engine::knightTargets(n);
    return static_cast<int>(std::count_if(targets.begin(), targets.end(), [&](int t) {
        return !visited[static_cast<std::size_t>(t)];
    }));
}

bool extend(std::vector<int>& path, Visited& visited) {
    if (path.size() == engine::squareCount) {
        return true;
    }
    std::vector<int> next;
    for (int t : engine::knightTargets(path.back())) {
        if (!visited[static_cast<std::size_t>(t)]) {
            next.push_back(t);
        }
    }
    // Counts are taken before any candidate is marked; ties keep the order knightTargets gave.
    std::stable_sort(next.begin(), next.end(), [&](int x, int y) {
        return onwardMoves(x, visited) < onwardMoves(y, visited);
    });
    for (int t : next) {
        visited[static_cast<std::size_t>(t)] = true;
        path.push_back(t);
        // On success nothing is undone, so the full tour survives the unwinding; on failure both
        // the mark and the step are taken back.
        if (extend(path, visited)) {
            return true;
        }
        path.pop_back();
        visited[static_cast<std::size_t>(t)] = false;
    }
    return false;
}

}  // namespace

std::vector<int> findKnightsTour(int start) {
    Visited visited{};
    visited[static_cast<std::size_t>(start)] = true;
    std::vector<int> path{start};
    if (!extend(path, visited)) {
        throw std::runtime_error("no knight's tour from this square");
    }
    return path;
}

}  // namespace tour_solver
