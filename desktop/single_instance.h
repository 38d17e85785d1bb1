#pragma once

#include <string>
#include <vector>

namespace desktop {

// One running game per user: the kernel's lock on a file in the user's own
// runtime directory and on one in a private directory of the user's in the
// temporary directory, the one place a session without a runtime directory
// (su, sudo -u, a bare X login) shares with the desktop's where their
// temporary directory is the same; another user can trip neither. The lock
// goes with the process however it ends, so a killed game blocks no later
// start; the files, never removed, are the same for every game.
class SingleInstance {
  public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // False when another game of this user holds the lock in either place.
    // A lock that can be taken in neither is said in one line.
    bool claim();

    // Whether another game of this user holds the lock at this moment; the
    // lock is only tried (shared, so it never looks held), nothing is written
    // or kept and nothing is said. For what must be chosen before the game
    // claims it.
    static bool anotherGameRuns();

  private:
    enum class Outcome { Claimed, HeldByAnother, Unusable };
    // A claim holds the lock for the game's life and writes who holds it; a
    // probe only tries it.
    enum class Take { Claim, Probe };
    Outcome lockInEveryUsablePlace(Take take, std::string& why);
    Outcome lockIn(int directory, const std::string& path, Take take, std::string& why);
    void release();
    // Whether the open file is one whose lock this game already holds.
    bool holdsAlready(int fd) const;

    std::vector<int> lockFds_;
};

}  // namespace desktop
