#include "single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace desktop {
namespace {

constexpr const char* lockName = "knights-tour.lock";

std::string systemReason(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

// The session's runtime directory, or -1 and why not.
int openRuntimeDirectory(std::string& path, std::string& why) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        why = "XDG_RUNTIME_DIR is not set";
        return -1;
    }
    path = runtime;
    const int fd = ::open(runtime, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = systemReason(path + '/' + lockName, errno);
    }
    return fd;
}

// The place every session of the user has, with a runtime directory or
// without (su, sudo -u, a bare X login), where they share a temporary
// directory: a directory of the user's own there, made private, as tmux keeps
// its sockets. One that is not a real directory, not the user's or open to
// others is never used, so another user cannot plant a link or hold the lock
// for this one.
int openPrivateDirectory(std::string& path, std::string& why) {
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    path = base + "/knights-tour-" + std::to_string(::getuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        why = systemReason(path, errno);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = systemReason(path, errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != ::getuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        why = path + ": not a private directory of this user";
        return -1;
    }
    return fd;
}

}  // namespace

SingleInstance::~SingleInstance() {
    release();
}

void SingleInstance::release() {
    for (const int fd : lockFds_) {
        ::close(fd);  // and the lock goes with it
    }
    lockFds_.clear();
}

bool SingleInstance::claim() {
    std::string why;
    const Outcome outcome = lockInEveryUsablePlace(Take::Claim, why);
    if (outcome == Outcome::Unusable) {
        std::fprintf(
            stderr, "knights-tour: cannot take the one-game lock (%s); the game runs without it.\n",
            why.c_str());
    }
    return outcome != Outcome::HeldByAnother;
}

bool SingleInstance::anotherGameRuns() {
    SingleInstance probe;
    std::string why;
    return probe.lockInEveryUsablePlace(Take::Probe, why) == Outcome::HeldByAnother;
}

// Both places, so that a game with a runtime directory and one without see
// each other; one of them is enough to hold it.
SingleInstance::Outcome SingleInstance::lockInEveryUsablePlace(Take take, std::string& why) {
    for (int (*place)(std::string&, std::string&) : {openRuntimeDirectory, openPrivateDirectory}) {
        std::string path;
        std::string whyNot;
        const int directory = place(path, whyNot);
        const Outcome outcome = directory < 0
                                    ? Outcome::Unusable
                                    : lockIn(directory, path + '/' + lockName, take, whyNot);
        if (directory >= 0) {
            ::close(directory);
        }
        if (outcome == Outcome::HeldByAnother) {
            release();
            return outcome;
        }
        if (outcome == Outcome::Unusable) {
            why += (why.empty() ? "" : "; ") + whyNot;
        }
    }
    return lockFds_.empty() ? Outcome::Unusable : Outcome::Claimed;
}

bool SingleInstance::holdsAlready(int fd) const {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        return false;
    }
    for (const int held : lockFds_) {
        struct stat status {};
        if (::fstat(held, &status) == 0 && status.st_dev == opened.st_dev &&
            status.st_ino == opened.st_ino) {
            return true;
        }
    }
    return false;
}

SingleInstance::Outcome SingleInstance::lockIn(int directory, const std::string& path, Take take,
                                               std::string& why) {
    const int fd = ::openat(directory, lockName, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = systemReason(path, errno);
        return Outcome::Unusable;
    }
    if (holdsAlready(fd)) {
        ::close(fd);  // both places are one directory: held once is enough
        return Outcome::Claimed;
    }
    if (::flock(fd, (take == Take::Claim ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Outcome::HeldByAnother;
        }
        why = systemReason(path, error);
        return Outcome::Unusable;
    }
    lockFds_.push_back(fd);
    if (take == Take::Probe) {
        return Outcome::Claimed;
    }
    // Who holds it, for a person looking into the directory.
    const std::string owner = std::to_string(::getpid()) + "\nknights-tour\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, owner.data(), owner.size());
    }
    return Outcome::Claimed;
}

}  // namespace desktop
