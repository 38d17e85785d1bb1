#include "single_instance.h"

#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

namespace ui {

bool SingleInstance::claim() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir(dir).exists()) {
        return true;
    }
    lock_ = std::make_unique<QLockFile>(dir + QStringLiteral("/knights-tour.lock"));
    lock_->setStaleLockTime(0);  // only a dead owner makes a lock stale
    if (lock_->tryLock(0)) {
        return true;
    }
    return lock_->error() != QLockFile::LockFailedError;
}

void showAlreadyRunning() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ход конём"),
                    QStringLiteral("Проект уже запущен!"), QMessageBox::Ok);
    box.exec();
}

}  // namespace ui
