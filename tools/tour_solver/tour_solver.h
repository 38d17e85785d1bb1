#pragma once

#include <vector>

namespace tour_solver {

// A knight's tour of the 10 by 10 board from square 1: the 100 square numbers in
// the order they are visited. Warnsdorff's rule (fewest onward moves first)
// orders a depth-first search, so a dead end backtracks instead of failing.
std::vector<int> findKnightsTour(int start = 1);

}  // namespace tour_solver
