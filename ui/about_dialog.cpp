#include "about_dialog.h"

#include <QLabel>

#include "dialog_labels.h"
#include "fonts.h"
#include "monitor_work_area.h"
#include "picture_library.h"
#include "twips.h"

namespace ui {

AboutDialog::AboutDialog(QWidget* owner)
    : DialogWindow(QStringLiteral("aboutDialog"), QStringLiteral("О программе"),
                   QSize(px(6075), px(2145)), owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon());
    struct Line {
        const char* name;
        QString text;
        QPoint place;
    };
    const Line lines[] = {
        {"studio", QStringLiteral("Zavrin Studio"), twipPoint(2115, 240)},
        {"version", QStringLiteral("Version " KNIGHTS_TOUR_VERSION), twipPoint(2115, 840)},
        {"website", QStringLiteral("www.example.org"), twipPoint(1290, 1440)},
    };
    QStringList said;
    QLabel* first = nullptr;
    for (const Line& line : lines) {
        QLabel* label = dialogLabel(QString::fromLatin1(line.name), line.text,
                                    options::SystemColour::ButtonLight, aboutFont(), this);
        label->setAlignment(Qt::AlignCenter);
        label->move(line.place);
        label->adjustSize();
        first = first == nullptr ? label : first;
        said += line.text;
    }
    // Orca reads a dialog's labels by itself only when they hold three words
    // or more (Orca 43 and 48), which none of these does; named with all
    // three, the first is read with the title. (Given as the dialog's
    // description instead, the text is read twice by Orca 48.)
    first->setAccessibleName(said.join(QStringLiteral(". ")));
    centreOn(workAreaOfMonitorUnder(owner));
}

}  // namespace ui
