#pragma once

#include <cstddef>
#include <cstdint>

// The pictures decoded when the program was built (tools/embed-pictures). No
// Qt here: the table is built and checked on machines without the toolkit too.
namespace ui {

// One picture's pixels, row after row without gaps. Each pixel is one 32-bit
// word 0xAARRGGBB: 0xffRRGGBB where the picture has no alpha channel,
// premultiplied where it has one, as QImage's Format_RGB32 and
// Format_ARGB32_Premultiplied hold them. The table holds them as numbers, so
// the compiler lays each word out in the byte order of the machine the program
// is built for, which is the order QImage reads them in: the pixels are shown
// as they are, with no conversion.
struct DecodedPicture {
    const char* name;
    int width;
    int height;
    bool alpha;
    const std::uint32_t* pixels;

    std::size_t sizeInBytes() const {
        return sizeof(std::uint32_t) * static_cast<std::size_t>(width) *
               static_cast<std::size_t>(height);
    }
};

// The picture of that name ("night-sea", "wood-board", "icon-16", ...), or none.
const DecodedPicture* findDecodedPicture(const char* name);

}  // namespace ui
