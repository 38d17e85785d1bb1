#include "already_running.h"

#include <QMessageBox>

#include "picture_library.h"

namespace ui {

void showAlreadyRunning() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ход конём"),
                    QStringLiteral("Проект уже запущен!"), QMessageBox::Ok);
    // The game's icon, as its other windows but the victory's have: without
    // one, a window manager on X11 looks one up by the window's class, and
    // KWin's lookup by the parts of "knights-tour" finds another program's.
    box.setWindowIcon(programIcon());
    box.exec();
}

}  // namespace ui
