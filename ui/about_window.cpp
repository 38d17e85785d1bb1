/*
 * Builds the whole dialog in its constructor: three labels come from a small local table, then the
 * window is centred on its owner's screen.
 */
#include "about_window.h"

#include <QLabel>
#include <QScreen>

#include "dialog_labels.h"
#include "fonts.h"
#include "picture_library.h"
#include "twips.h"

namespace ui {

AboutWindow::AboutWindow(QWidget* owner)
    : DialogWindow(QStringLiteral("Dialog1"), QStringLiteral("О программе"),
                   QSize(px(6075), px(2145)), owner) {
    // Closing deletes the object, so create it with new and keep no plain pointer past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(smallProgramIcon());
    struct Line {
        const char* name;
        QString text;
        QPoint place;
    };
    const Line lines[] = {
        {"Label2", QStringLiteral("Zavrin Studio"), twipPoint(2115, 240)},
        {"Label1", QStringLiteral("Version " KNIGHTS_TOUR_VERSION), twipPoint(2115, 840)},
        {"Label3", QStringLiteral("www.example.org"), twipPoint(1290, 1440)},
    };
    for (const Line& line : lines) {
        QLabel* label = dialogLabel(QString::fromLatin1(line.name), line.text,
                                    engine::sys::buttonLight, aboutFont(), this);
        label->setAlignment(Qt::AlignCenter);
        label->move(line.place);
        // The corner set by move stays put, so longer text grows right and down.
        label->adjustSize();
    }
    // The owner must not be null here.
    centreOn(owner->screen()->availableGeometry());
}

}  // namespace ui
