#include "mail_link_opener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace desktop {

MailLinkOpener::MailLinkOpener(std::vector<PlayersValue> players)
    : QObject(QCoreApplication::instance()), players_(std::move(players)) {}

void MailLinkOpener::open(const QUrl& link) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const PlayersValue& variable : players_) {
        if (variable.value) {
            environment.insert(variable.name, QString::fromStdString(*variable.value));
        } else {
            environment.remove(variable.name);
        }
    }
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({QString::fromLatin1(link.toEncoded())});
    opener.setProcessEnvironment(environment);
    opener.startDetached();
}

}  // namespace desktop
