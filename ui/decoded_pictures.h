#pragma once

namespace ui {

// A picture decoded when the program was built: 32-bit pixels (0xffRRGGBB).
struct DecodedPicture {
    const char* name;
    int width;
    int height;
    int bytesPerLine;
    const char* pixels;
};

// The picture of that name ("night-sea", "wood-board", ...), or none.
const DecodedPicture* findDecodedPicture(const char* name);

}  // namespace ui
