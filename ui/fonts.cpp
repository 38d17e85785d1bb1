#include "fonts.h"

#include <QStringList>
#include <map>

namespace ui {
namespace {

// The faces the windows name, each with Cyrillic-capable stand-ins in order
// of preference; the toolkit takes the first the desktop has.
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

QFont namedFont(const char* family, qreal points, bool bold) {
    QFont font(QString::fromLatin1(family));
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
