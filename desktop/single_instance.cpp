#include "single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <string>

namespace desktop {
namespace {

// Who holds it, for a person looking into the runtime directory. Nothing
// reads it back.
void writeOwner(int fd) {
    const std::string owner = std::to_string(::getpid()) + "\nknights-tour\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, owner.data(), owner.size());
    }
}

}  // namespace

SingleInstance::~SingleInstance() {
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // and the lock goes with it
    }
}

bool SingleInstance::claim() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir(dir).exists()) {
        return true;
    }
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/knights-tour.lock"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldByAnother = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldByAnother;
    }
    lockFd_ = fd;
    writeOwner(fd);
    return true;
}

}  // namespace desktop
