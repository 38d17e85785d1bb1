#pragma once

#include <string>

namespace desktop {

// One running game per user: the kernel's lock on a file in the user's own
// runtime directory, or, in a session without one, in a private directory of
// the user's in the temporary directory; another user can trip neither. The
// lock goes with the process however it ends, so a killed game blocks no later
// start; the file, never removed, is the same for every game.
class SingleInstance {
  public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // False when another game of this user holds the lock. A lock that cannot
    // be taken (no usable runtime directory, say) is said in one line.
    bool claim();

    // Whether another game of this user holds the lock at this moment; the
    // lock is not kept and nothing is said. For what must be chosen before
    // the game claims it.
    static bool anotherGameRuns();

  private:
    enum class Outcome { Claimed, HeldByAnother, Unusable };
    Outcome lockInFirstUsablePlace(std::string& why);
    Outcome lockIn(int directory, const std::string& path, std::string& why);

    int lockFd_ = -1;
};

}  // namespace desktop
