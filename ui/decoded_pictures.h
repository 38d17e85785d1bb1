#pragma once

#include <QImage>

namespace ui {

// A picture decoded when the program was built: 32-bit pixels, 0xffRRGGBB, or
// premultiplied 0xAARRGGBB where it has an alpha channel.
struct DecodedPicture {
    const char* name;
    int width;
    int height;
    int bytesPerLine;
    bool alpha;
    const char* pixels;

    // The pixels as an image; they stay where the program holds them.
    QImage image() const {
        return {reinterpret_cast<const uchar*>(pixels), width, height, bytesPerLine,
                alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32};
    }
};

// The picture of that name ("night-sea", "wood-board", "icon-16", ...), or none.
const DecodedPicture* findDecodedPicture(const char* name);

}  // namespace ui
