/*
 * Claims a lock file through QLockFile and keeps its path in a plain character array as well, so
 * that an abrupt exit can remove the file without a SingleInstance object or any Qt call.
 */
#include "single_instance.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>

#include <array>

namespace ui {
namespace {

// The claimed lock's path, kept where a signal-time clean-up can read it.
std::array<char, 4096> claimedLockPath{};

// A path that doesn't fit with its terminating zero (4096 bytes or more) is not remembered, and
// releaseAbruptly then does nothing.
void rememberClaimed(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    if (static_cast<std::size_t>(bytes.size()) < claimedLockPath.size()) {
        std::copy(bytes.begin(), bytes.end(), claimedLockPath.begin());
        claimedLockPath[static_cast<std::size_t>(bytes.size())] = '\0';
    }
}

}  // namespace

bool SingleInstance::claim() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir(dir).exists()) {
        return true;
    }
    const QString path = dir + QStringLiteral("/knights-tour.lock");
    lock_ = std::make_unique<QLockFile>(path);
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale
    // Zero means one attempt without waiting, so a second start is answered at once.
    if (lock_->tryLock(0)) {
        rememberClaimed(path);
        return true;
    }
    // Only LockFailedError means that another process holds the lock; any other error, such as a
    // directory without write permission, lets the game start unlocked.
    return lock_->error() != QLockFile::LockFailedError;
}

void SingleInstance::releaseAbruptly() {
    if (claimedLockPath[0] != '\0') {
        ::unlink(claimedLockPath.data());
    }
}

void showAlreadyRunning() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ход конём"),
                    QStringLiteral("Проект уже запущен!"), QMessageBox::Ok);
    box.exec();
}

}  // namespace ui
