#pragma once

namespace desktop {

// One running game per user. The lock lives in the user's own runtime
// directory, so another user cannot trip it. It is the kernel's lock on a
// file that stays where it is: the lock goes with the process however it
// ends, so a game that was killed blocks no later start, and the file, never
// removed, is the same for every game.
class SingleInstance {
  public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // False when another game of this user holds the lock. When no lock can be
    // made at all (no usable runtime directory) the game runs anyway.
    bool claim();

  private:
    int lockFd_ = -1;
};

}  // namespace desktop
