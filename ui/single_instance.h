#pragma once

#include <QLockFile>
#include <memory>

namespace ui {

// One running game per user. The lock lives in the user's own runtime
// directory, so another user cannot trip it, and a lock left by a killed
// game is recognised as stale by its process id.
class SingleInstance {
  public:
    // False when another game of this user holds the lock. When no lock can be
    // made at all (no usable runtime directory) the game runs anyway.
    bool claim();

    // Removes the lock file of this process's claim, if any, without the
    // toolkit: for a game ending abruptly, from any thread. (A lock left
    // behind is taken over all the same; this spares the next start the check.)
    static void releaseAbruptly();

  private:
    std::unique_ptr<QLockFile> lock_;
};

// Tells the player that the game is already running.
void showAlreadyRunning();

}  // namespace ui
