#include "mail_link_opener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace desktop {

MailLinkOpener::MailLinkOpener(QProcessEnvironment environment)
    : QObject(QCoreApplication::instance()), environment_(std::move(environment)) {
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open");
}

// A handler destroyed while still registered is deprecated, and Qt 6.4 says
// so on the player's terminal as the game ends.
MailLinkOpener::~MailLinkOpener() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void MailLinkOpener::open(const QUrl& link) const {
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({QString::fromLatin1(link.toEncoded())});
    opener.setProcessEnvironment(environment_);
    opener.startDetached();
}

}  // namespace desktop
