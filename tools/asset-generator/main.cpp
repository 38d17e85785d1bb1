// Draws the program's pictures from code and writes them into the assets
// folder given as the only argument. Run it with QT_QPA_PLATFORM=offscreen;
// tools/draw-assets builds and runs it.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "icon_file.h"
#include "jpeg_output.h"
#include "pictures.h"

namespace {

constexpr int jpegQuality = 94;

struct JpegPicture {
    const char* name;
    QImage (*draw)(int scale);
};

constexpr JpegPicture jpegPictures[] = {
    {"night-sea", drawNightSea}, {"wood-board", drawWoodBoard}, {"knight1", drawKnight1},
    {"knight2", drawKnight2},    {"cross", drawCross},          {"reset", drawReset},
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    std::printf("wrote %s (%lld bytes)\n", qPrintable(path), static_cast<long long>(bytes.size()));
}

// Each picture also at twice the size, drawn anew at that resolution, under
// the name Qt looks for on screens with a device pixel ratio of 2.
void writeJpegs(const QDir& assets) {
    for (const JpegPicture& picture : jpegPictures) {
        const QString name = QString::fromLatin1(picture.name);
        writeFile(assets.filePath(name + ".jpg"),
                  jpegWithoutKeyColour(picture.draw(1), jpegQuality));
        writeFile(assets.filePath(name + "@2x.jpg"),
                  jpegWithoutKeyColour(picture.draw(2), jpegQuality));
    }
}

// The program icon, plus the sizes the desktop's hicolor icon theme wants.
void writeIcons(const QDir& assets) {
    writeFile(assets.filePath("knights-tour.ico"),
              iconFileOf({drawSaturnIcon(48), drawSaturnIcon(32), drawSaturnIcon(16)}));
    assets.mkpath("icons");
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = assets.filePath(QString("icons/knights-tour-%1.png").arg(size));
        if (!drawSaturnIcon(size).save(path, "png")) {
            throw std::runtime_error("cannot write " + path.toStdString());
        }
        std::printf("wrote %s\n", qPrintable(path));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS-FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const QDir assets(QString::fromLocal8Bit(argv[1]));
        writeJpegs(assets);
        writeIcons(assets);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asset-generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
