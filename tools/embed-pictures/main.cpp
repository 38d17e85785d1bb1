// Decodes the pictures at build time and writes them as C++ arrays of 32-bit
// pixel words (premultiplied where a picture has an alpha channel), so that the
// game shows its first frame without decoding a picture file. The words are
// written as numbers, never as the bytes this machine holds them in: the game
// may be built for a machine of the other byte order.
// Usage: embed-pictures <output.cpp> <name>=<picture file>...
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

namespace {

// The pixels row after row, each as 0xAARRGGBB.
void writeWords(QTextStream& out, const QImage& image) {
    constexpr int perLine = 8;
    int written = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            out << (written % perLine == 0 ? "\n    " : " ")
                << QStringLiteral("0x%1,").arg(image.pixel(x, y), 8, 16, QLatin1Char('0'));
            ++written;
        }
    }
    out << "\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: embed-pictures <output.cpp> <name>=<picture file>...\n", stderr);
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "embed-pictures: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by embed-pictures from the pictures in assets/; do not edit.\n"
        << "#include \"ui/decoded_pictures.h\"\n\n#include <cstdint>\n#include "
           "<cstring>\n\nnamespace "
           "ui {\nnamespace {\n\n";
    QStringList entries;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString name = args[i].section(QLatin1Char('='), 0, 0);
        const QString path = args[i].section(QLatin1Char('='), 1);
        const QImage decoded(path);
        const bool alpha = decoded.hasAlphaChannel();
        const QImage image = decoded.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "embed-pictures: cannot decode %s\n", qPrintable(path));
            return 1;
        }
        const QString symbol = QStringLiteral("picture%1").arg(i - 2);
        out << "const std::uint32_t " << symbol << "[] = {";
        writeWords(out, image);
        out << "};\n\n";
        entries << QStringLiteral("    {\"%1\", %2, %3, %4, %5},")
                       .arg(name)
                       .arg(image.width())
                       .arg(image.height())
                       .arg(alpha ? "true" : "false")
                       .arg(symbol);
    }
    out << "const DecodedPicture pictures[] = {\n"
        << entries.join(QLatin1Char('\n')) << "\n};\n\n"
        << "}  // namespace\n\n"
        << "const DecodedPicture* findDecodedPicture(const char* name) {\n"
        << "    for (const DecodedPicture& picture : pictures) {\n"
        << "        if (std::strcmp(picture.name, name) == 0) {\n"
        << "            return &picture;\n        }\n    }\n    return nullptr;\n}\n\n"
        << "}  // namespace ui\n";
    return out.status() == QTextStream::Ok ? 0 : 1;
}
