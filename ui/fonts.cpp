#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <map>

namespace ui {
namespace {

// The faces the windows name, each with Cyrillic-capable stand-ins in order
// of preference.
const std::map<QString, QStringList>& substitutes() {
    static const std::map<QString, QStringList> table{
        {QStringLiteral("Tunga"),
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        // The rules text must fit its label whole: P052's wide line gap would
        // push the last line out, so it is only the second choice.
        {QStringLiteral("Book Antiqua"), {QStringLiteral("DejaVu Serif"), QStringLiteral("P052")}},
    };
    return table;
}

// The named face when the desktop has it, else its first registered stand-in
// that it has. Left to Qt, a face the desktop lacks costs a fontconfig search
// for fallbacks under its own name at its first text; chosen here, once, the
// first frame takes 12.2 M fewer instructions of 106.9 M on Qt 6.4 and 12.4 M
// of 123.1 M on Qt 6.8 (callgrind, bench/README.md).
QString installedFamily(const QString& named) {
    static std::map<QString, QString> chosen;
    if (auto found = chosen.find(named); found != chosen.end()) {
        return found->second;
    }
    const QStringList installed = QFontDatabase::families();
    QString family = named;
    if (!installed.contains(named, Qt::CaseInsensitive)) {
        for (const QString& candidate : QFont::substitutes(named)) {
            if (installed.contains(candidate, Qt::CaseInsensitive)) {
                family = candidate;
                break;
            }
        }
    }
    return chosen.emplace(named, family).first->second;
}

QFont namedFont(const char* family, qreal points, bool bold) {
    QFont font(installedFamily(QString::fromLatin1(family)));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

void registerFontSubstitutes() {
    for (const auto& [named, standIns] : substitutes()) {
        QFont::insertSubstitutions(named, standIns);
    }
}

QFont moveNumberFont() {
    return namedFont("Tunga", 2.25, false);
}
QFont resetFont() {
    return namedFont("MS Sans Serif", 8.25, true);
}
QFont windowFont() {
    return namedFont("MS Sans Serif", 8.25, false);
}
QFont aboutFont() {
    return namedFont("MS Sans Serif", 12, true);
}
QFont rulesFont() {
    return namedFont("Book Antiqua", 11.25, false);
}

// A narrow sans, so that the congratulation sits centred in its small window.
QFont dialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(8.25);
    return font;
}

}  // namespace ui
