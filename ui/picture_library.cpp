#include "ui/picture_library.h"

#include "ui/decoded_pictures.h"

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

// The name of a JPEG picture in assets/, without its extension.
const char* jpegName(Picture picture) {
    switch (picture) {
        case Picture::WoodBoard:
            return "wood-board";
        case Picture::Knight1:
            return "knight1";
        case Picture::Knight2:
            return "knight2";
        case Picture::Cross:
            return "cross";
        case Picture::NightSea:
            return "night-sea";
        case Picture::Reset:
            return "reset";
        case Picture::None:
        case Picture::Icon:
            break;
    }
    return "";
}

// Any screen denser than 1 takes the double-size drawing: scaled down a
// little it stays sharper than the small one scaled up.
bool wantsDoubleSize() {
    return qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0;
}

// The pictures at their own size were decoded when the program was built.
QPixmap predecoded(Picture picture) {
    const DecodedPicture* decoded = findDecodedPicture(jpegName(picture));
    return decoded != nullptr ? QPixmap::fromImage(decoded->image()) : QPixmap();
}

QPixmap decodeJpeg(Picture picture) {
    if (!wantsDoubleSize()) {
        return predecoded(picture);
    }
    QImageReader reader(
        QStringLiteral(":/pictures/%1@2x.jpg").arg(QLatin1String(jpegName(picture))));
    QImage image = reader.read();
    // Said outright, rather than left to the reader's reading of "@2x".
    image.setDevicePixelRatio(2.0);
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
    for (int size : {16, 32, 48}) {
        const QByteArray name = "icon-" + QByteArray::number(size);
        if (const DecodedPicture* decoded = findDecodedPicture(name.constData())) {
            icon.addPixmap(QPixmap::fromImage(decoded->image()));
        }
    }
    return icon;
}

}  // namespace ui
