/*
 * Detects a second running game through an exclusive flock on a file in XDG_RUNTIME_DIR. claim()
 * returns false only when the lock is already held; other failures print a line and let the game
 * run. lockFd_ keeps the descriptor, and so the lock, until destruction.
 */
#include "single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace desktop {
namespace {

bool runsWithoutLock(const std::string& why) {
    std::fprintf(stderr,
                 "knights-tour: cannot take the one-game lock (%s); the game runs without it.\n",
                 why.c_str());
    return true;
}

}  // namespace

SingleInstance::~SingleInstance() {
    ::close(lockFd_);  // and the lock goes with it; nothing when none was taken (-1)
}

bool SingleInstance::claim() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return runsWithoutLock("XDG_RUNTIME_DIR is not set");
    }
    const std::string path = std::string(runtime) + "/knights-tour.lock";
    // O_CLOEXEC keeps programs the game starts from inheriting the descriptor, and the lock with
    // it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return runsWithoutLock(path + ": " + std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() may change errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? false : runsWithoutLock(path + ": " + std::strerror(error));
    }
    lockFd_ = fd;
    // Who holds it, for a person looking into the runtime directory.
    const std::string owner = std::to_string(::getpid()) + "\nknights-tour\n";
    // Emptied only once the lock is held, so a refused game never wipes the holder's record.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, owner.data(), owner.size());
    }
    return true;
}

}  // namespace desktop
