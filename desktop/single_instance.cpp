#include "single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <array>
#include <cerrno>
#include <string>

namespace desktop {
namespace {

// The claimed lock's path and file, kept where a signal-time clean-up can
// read them.
std::array<char, 4096> claimedLockPath{};
struct stat claimedLockFile {};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void rememberClaimed(const QByteArray& path, int fd) {
    if (static_cast<std::size_t>(path.size()) < claimedLockPath.size() &&
        ::fstat(fd, &claimedLockFile) == 0) {
        std::copy(path.begin(), path.end(), claimedLockPath.begin());
        claimedLockPath[static_cast<std::size_t>(path.size())] = '\0';
    }
}

enum class Claim { Held, HeldByAnother, Impossible, Retry };

// Opens the lock file and takes the kernel's lock on it. A game that ends
// removes its file just before it lets go of the lock, so a file locked here
// may already be gone from its directory: then it is tried again.
Claim lockOnce(const QByteArray& path, int& fd) {
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Claim::Impossible;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        fd = -1;
        return held ? Claim::HeldByAnother : Claim::Impossible;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(path.constData(), &named) != 0 ||
        !sameFile(opened, named)) {
        ::close(fd);
        fd = -1;
        return Claim::Retry;
    }
    return Claim::Held;
}

// Who holds it, for a person looking into the runtime directory. Nothing
// reads it back, and it need not survive a crash of the machine: the runtime
// directory does not either.
void writeOwner(int fd) {
    const std::string owner = std::to_string(::getpid()) + "\nknights-tour\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, owner.data(), owner.size());
    }
}

}  // namespace

SingleInstance::~SingleInstance() {
    if (lockFd_ >= 0) {
        releaseAbruptly();  // the file goes first, then the lock with the descriptor
        ::close(lockFd_);
    }
}

bool SingleInstance::claim() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir(dir).exists()) {
        return true;
    }
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/knights-tour.lock"));
    for (int attempt = 0; attempt < 8; ++attempt) {
        switch (lockOnce(path, lockFd_)) {
            case Claim::Held:
                writeOwner(lockFd_);
                rememberClaimed(path, lockFd_);
                return true;
            case Claim::HeldByAnother:
                return false;
            case Claim::Impossible:
                return true;
            case Claim::Retry:
                break;
        }
    }
    return true;
}

// Only the file this game locked: should another program have removed it
// meanwhile, the file now at the path is another game's.
void SingleInstance::releaseAbruptly() {
    struct stat named {};
    if (claimedLockPath[0] != '\0' && ::lstat(claimedLockPath.data(), &named) == 0 &&
        sameFile(named, claimedLockFile)) {
        ::unlink(claimedLockPath.data());
    }
}

}  // namespace desktop
