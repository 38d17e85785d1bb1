/*
 * Hands the desktop a mailto: URL made from the address.
 */
#include "mail_link.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {

void openMailTo(const QString& address) {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + address));
}

}  // namespace ui
