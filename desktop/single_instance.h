#pragma once

namespace desktop {

// One running game per user. The lock lives in the user's own runtime
// directory, so another user cannot trip it. It is a lock the kernel holds on
// the file for this process, so a game that was killed leaves no lock, only
// the file, which the next start takes over.
class SingleInstance {
  public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // False when another game of this user holds the lock. When no lock can be
    // made at all (no usable runtime directory) the game runs anyway.
    bool claim();

    // Removes the lock file of this process's claim, if any, without the
    // toolkit: for a game ending abruptly, from any thread.
    static void releaseAbruptly();

  private:
    int lockFd_ = -1;
};

}  // namespace desktop
