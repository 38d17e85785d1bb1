/*
 * Shows a modal message box and returns only once the player dismisses it.
 */
#include "already_running.h"

#include <QMessageBox>

namespace ui {

void showAlreadyRunning() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ход конём"),
                    QStringLiteral("Проект уже запущен!"), QMessageBox::Ok);
    box.exec();
}

}  // namespace ui
