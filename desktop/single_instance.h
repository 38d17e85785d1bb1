#pragma once

namespace desktop {

// One running game per user: the kernel's lock on a file in the user's own
// runtime directory, which another user cannot trip. The lock goes with the
// process however it ends, so a killed game blocks no later start; the file,
// never removed, is the same for every game.
class SingleInstance {
  public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // False when another game of this user holds the lock. A lock that cannot
    // be taken (no usable runtime directory, say) is said in one line.
    bool claim();

  private:
    int lockFd_ = -1;
};

}  // namespace desktop
