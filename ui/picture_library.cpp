#include "ui/picture_library.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <array>
#include <initializer_list>
#include <optional>

namespace ui {

namespace {

using engine::Picture;

constexpr std::size_t pictureCount = static_cast<std::size_t>(Picture::Icon) + 1;

const char* const iconResource = ":/pictures/knights-tour.ico";

// The resource name of a JPEG picture, without its extension.
QString jpegBaseName(Picture picture) {
    switch (picture) {
        case Picture::WoodBoard:
            return ":/pictures/wood-board";
        case Picture::Knight1:
            return ":/pictures/knight1";
        case Picture::Knight2:
            return ":/pictures/knight2";
        case Picture::Cross:
            return ":/pictures/cross";
        case Picture::NightSea:
            return ":/pictures/night-sea";
        case Picture::Reset:
            return ":/pictures/reset";
        case Picture::None:
        case Picture::Icon:
            break;
    }
    return {};
}

// Any screen denser than 1 takes the double-size drawing: scaled down a
// little it stays sharper than the small one scaled up.
bool wantsDoubleSize() {
    return qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0;
}

QPixmap decodeJpeg(Picture picture) {
    const bool doubleSize = wantsDoubleSize();
    QImageReader reader(jpegBaseName(picture) + (doubleSize ? "@2x.jpg" : ".jpg"));
    QImage image = reader.read();
    // Said outright, rather than left to the reader's reading of "@2x".
    image.setDevicePixelRatio(doubleSize ? 2.0 : 1.0);
    return QPixmap::fromImage(image);
}

QPixmap decode(Picture picture) {
    switch (picture) {
        case Picture::None:
            return {};
        case Picture::Icon:
            return programIcon().pixmap(48, 48);
        default:
            return decodeJpeg(picture);
    }
}

// The decoded pictures. Emptied when the application goes, since pixmaps must
// not outlive it; a later application decodes them again.
std::array<std::optional<QPixmap>, pictureCount>& decodedPictures() {
    static std::array<std::optional<QPixmap>, pictureCount> cache;
    static const bool clearedWithApplication = [] {
        qAddPostRoutine([] { cache.fill(std::nullopt); });
        return true;
    }();
    (void)clearedWithApplication;
    return cache;
}

}  // namespace

const QPixmap& pixmapFor(engine::Picture picture) {
    std::optional<QPixmap>& slot = decodedPictures().at(static_cast<std::size_t>(picture));
    if (!slot) {
        slot = decode(picture);
    }
    return *slot;
}

namespace {

// The square drawings of the program icon, one for each size given.
void addIconDrawings(QIcon& icon, std::initializer_list<int> sizes) {
    for (int size : sizes) {
        icon.addFile(QString(":/pictures/icons/knights-tour-%1.png").arg(size), QSize(size, size));
    }
}

}  // namespace

QIcon programIcon() {
    // The icon file holds 48, 32 and 16 pixels; larger drawings of the same
    // design serve docks and task switchers.
    QIcon icon(iconResource);
    addIconDrawings(icon, {64, 128, 256});
    return icon;
}

QIcon smallProgramIcon() {
    QIcon icon;
    addIconDrawings(icon, {16, 32, 48});
    return icon;
}

}  // namespace ui
