#include "picture_library.h"

#include "decoded_pictures.h"

#include <sys/mman.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <cstdint>

namespace ui {

namespace {

// The name of a square's picture in assets/, without its extension.
const char* jpegName(engine::Picture picture) {
    switch (picture) {
        case engine::Picture::WoodBoard:
            return "wood-board";
        case engine::Picture::SolidKnight:
            return "knight1";
        case engine::Picture::HollowKnight:
            return "knight2";
        case engine::Picture::Cross:
            return "cross";
        case engine::Picture::None:
            break;
    }
    return nullptr;
}

constexpr const char* nightSeaName = "night-sea";

// Any screen denser than 1 takes the double-size drawing: scaled down a
// little it stays sharper than the small one scaled up.
bool wantsDoubleSize() {
    return qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0;
}

// The pixels as an image; they stay where the program holds them.
QImage imageOf(const DecodedPicture& decoded) {
    return {reinterpret_cast<const uchar*>(decoded.pixels), decoded.width, decoded.height,
            decoded.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32};
}

// The pictures at their own size were decoded when the program was built; the
// double-size ones are decoded here.
QPixmap decode(const char* name) {
    if (!wantsDoubleSize()) {
        const DecodedPicture* decoded = findDecodedPicture(name);
        return decoded != nullptr ? QPixmap::fromImage(imageOf(*decoded)) : QPixmap();
    }
    QImageReader reader(QStringLiteral(":/pictures/%1@2x.jpg").arg(QLatin1String(name)));
    QImage image = reader.read();
    // Said outright, rather than left to the reader's reading of "@2x".
    image.setDevicePixelRatio(2.0);
    return QPixmap::fromImage(image);
}

// Decoded on first use and kept in the toolkit's pixmap cache.
QPixmap cached(const char* name) {
    const QString key = QLatin1String("kt-") + QLatin1String(name) +
                        (wantsDoubleSize() ? QLatin1String("@2x") : QLatin1String());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = decode(name);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

}  // namespace

QPixmap pixmapFor(engine::Picture picture) {
    const char* name = jpegName(picture);
    return name != nullptr ? cached(name) : QPixmap();
}

QPixmap nightSeaPixmap() {
    return cached(nightSeaName);
}

QPixmap resetFacePixmap() {
    return cached("reset");
}

void releaseNightSeaPages() {
    if (wantsDoubleSize()) {
        return;  // drawn from a picture decoded at run time, not from the program's file
    }
    const DecodedPicture* decoded = findDecodedPicture(nightSeaName);
    if (decoded == nullptr) {
        return;
    }
    // Only whole pages that hold nothing but the picture.
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(decoded->pixels);
    const std::uintptr_t end = start + decoded->sizeInBytes();
    const std::uintptr_t firstPage = (start + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t lastPage = end / pageSize * pageSize;
    if (lastPage > firstPage) {
        // The pages are the program file's own and never written, so the
        // kernel reads them back from the file when they are next touched.
        madvise(reinterpret_cast<void*>(firstPage), lastPage - firstPage, MADV_DONTNEED);
    }
}

namespace {

// The embedded drawings under the icon's name in the desktop's icon theme:
// what the window system is told by name is the installed icon, and what it
// is handed as pixels is the program's own, whether the icon is installed or
// not.
class NamedIconEngine : public QIconEngine {
  public:
    NamedIconEngine(QIcon pixels, QString name)
        : pixels_(std::move(pixels)), name_(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        pixels_.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixels_.pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixels_.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return pixels_.availableSizes(mode, state);
    }
    QString iconName() override { return name_; }
    QString key() const override { return QStringLiteral("knights-tour-named"); }
    QIconEngine* clone() const override { return new NamedIconEngine(pixels_, name_); }

  private:
    QIcon pixels_;
    QString name_;
};

// The window system is handed the icon's pixmaps each time a window is shown,
// and the toolkit keeps a copy of them in its pixmap cache under the pixmaps'
// identity (Qt 6.4; 6.8 and 6.11 keep as much): new pixmaps at each dialog's
// opening would leave a new copy behind each time, so the icon is made of the
// same cached ones.
QIcon embeddedIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        const QString key = QStringLiteral("kt-icon-%1").arg(size);
        QPixmap pixmap;
        if (!QPixmapCache::find(key, &pixmap)) {
            const QByteArray name = "icon-" + QByteArray::number(size);
            if (const DecodedPicture* decoded = findDecodedPicture(name.constData())) {
                pixmap = QPixmap::fromImage(imageOf(*decoded));
                QPixmapCache::insert(key, pixmap);
            }
        }
        if (!pixmap.isNull()) {
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

}  // namespace

// Named as the installed icon is: the launcher's name, which no theme's
// lookup by the parts of a name can turn into another program's icon.
QIcon programIcon() {
    const QString name = QGuiApplication::desktopFileName();
    QIcon pixels = embeddedIcon();
    return name.isEmpty() ? pixels : QIcon(new NamedIconEngine(std::move(pixels), name));
}

}  // namespace ui
