// The pictures decoded when the program was built, as the program reads them:
// one 32-bit word 0xAARRGGBB a pixel, in the byte order of the machine the
// program is built for. Run there, on either byte order, these fail when the
// words were laid out in the build machine's order instead: an opaque pixel's
// alpha would then read as its blue, and the colours would change places.
#include "ui/decoded_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>

namespace {

using ui::DecodedPicture;

struct Channels {
    int alpha;
    int red;
    int green;
    int blue;
};

Channels channelsOf(std::uint32_t word) {
    auto channel = [word](int shift) { return static_cast<int>((word >> shift) & 0xffu); };
    return {channel(24), channel(16), channel(8), channel(0)};
}

std::span<const std::uint32_t> wordsOf(const DecodedPicture& picture) {
    return {picture.pixels, picture.sizeInBytes() / sizeof(std::uint32_t)};
}

std::uint32_t pixelAt(const DecodedPicture& picture, int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                          static_cast<std::size_t>(x)];
}

const DecodedPicture& pictureNamed(const char* name) {
    const DecodedPicture* picture = ui::findDecodedPicture(name);
    if (picture == nullptr) {
        throw std::runtime_error(std::string("no decoded picture ") + name);
    }
    return *picture;
}

struct Shape {
    const char* name;
    int width;
    int height;
    bool alpha;  // the icons are see-through at their rounded corners
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class DecodedPictures : public ::testing::TestWithParam<Shape> {};

TEST_P(DecodedPictures, HaveTheirPicturesSizeAndPixelsThatAreWholeWords) {
    const Shape& shape = GetParam();
    const DecodedPicture* picture = ui::findDecodedPicture(shape.name);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, shape.width);
    EXPECT_EQ(picture->height, shape.height);
    EXPECT_EQ(picture->alpha, shape.alpha);
    std::size_t opaque = 0;
    std::size_t notPremultiplied = 0;
    for (std::uint32_t word : wordsOf(*picture)) {
        const Channels c = channelsOf(word);
        opaque += c.alpha == 0xff ? 1 : 0;
        notPremultiplied += c.red > c.alpha || c.green > c.alpha || c.blue > c.alpha ? 1 : 0;
    }
    const std::size_t pixels = wordsOf(*picture).size();
    if (shape.alpha) {
        EXPECT_EQ(notPremultiplied, 0u);
        EXPECT_GT(opaque, pixels / 2);  // the tile fills most of the icon
        EXPECT_LT(opaque, pixels);
    } else {
        EXPECT_EQ(opaque, pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodedPictures,
    ::testing::Values(Shape{"night-sea", 543, 485, false}, Shape{"wood-board", 45, 68, false},
                      Shape{"knight1", 30, 38, false}, Shape{"knight2", 30, 35, false},
                      Shape{"cross", 28, 25, false}, Shape{"reset", 80, 33, false},
                      Shape{"icon-16", 16, 16, true}, Shape{"icon-32", 32, 32, true},
                      Shape{"icon-48", 48, 48, true}),
    [](const auto& shape) {
        std::string name = shape.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(DecodedPictureTable, NamesNoOtherPicture) {
    EXPECT_EQ(ui::findDecodedPicture("wood-board@2x"), nullptr);
    EXPECT_EQ(ui::findDecodedPicture(""), nullptr);
}

// Colours the pictures are known to have, read channel by channel.
TEST(DecodedColours, WoodIsDarkReddishBrown) {
    const DecodedPicture& wood = pictureNamed("wood-board");
    double red = 0;
    double green = 0;
    double blue = 0;
    for (std::uint32_t word : wordsOf(wood)) {
        const Channels c = channelsOf(word);
        red += c.red;
        green += c.green;
        blue += c.blue;
    }
    const auto pixels = static_cast<double>(wordsOf(wood).size());
    EXPECT_NEAR(red / pixels, 99, 8);
    EXPECT_NEAR(green / pixels, 51, 8);
    EXPECT_NEAR(blue / pixels, 28, 8);
}

TEST(DecodedColours, ResetDeepensFromNearlyWhiteToBlue) {
    const DecodedPicture& reset = pictureNamed("reset");
    const Channels left = channelsOf(pixelAt(reset, 2, 16));
    const Channels right = channelsOf(pixelAt(reset, 77, 16));
    EXPECT_GT(left.red, 200);
    EXPECT_GT(left.green, 200);
    EXPECT_GT(left.blue, 220);
    EXPECT_GT(right.blue, right.red + 80);
}

TEST(DecodedColours, IconIsAnOrangeGlobeOnABlackTileWithSeeThroughCorners) {
    for (int size : {16, 32, 48}) {
        const DecodedPicture& icon = pictureNamed(("icon-" + std::to_string(size)).c_str());
        EXPECT_EQ(pixelAt(icon, size / 2, 1), 0xff000000u) << size;  // the tile's top edge
        EXPECT_LT(channelsOf(pixelAt(icon, 0, 0)).alpha, 40) << size;
        const Channels globe = channelsOf(pixelAt(icon, size / 2 - size / 8, size / 2 - size / 8));
        EXPECT_EQ(globe.alpha, 0xff) << size;
        EXPECT_GT(globe.red, globe.green) << size;
        EXPECT_GT(globe.green, globe.blue + 40) << size;
    }
}

}  // namespace
