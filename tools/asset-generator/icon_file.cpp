/*
 * Packs square pictures into one icon file in memory. paletteEntry and trueColourEntry each turn a
 * picture into a finished bitmap: a header, colour rows from the bottom up, then the 1-bit mask
 * from writeMask. The palette variant flattens visible pixels onto black, reduces them with
 * medianCutPalette and looks each one up with nearestIndex. iconFileOf collects the bitmaps before
 * writing, because the directory in front of them needs their sizes.
 */
#include "icon_file.h"

#include <QBuffer>
#include <QDataStream>
#include <QRgb>
#include <algorithm>
#include <cstdint>

namespace {

constexpr int paletteSize = 256;
constexpr int opaqueFrom = 128;  // alpha at which the 1-bit mask shows a pixel

struct Entry {
    int size;
    int bitCount;
    QByteArray bitmap;  // BITMAPINFOHEADER, palette, colour rows, mask rows
};

// Bitmap rows are padded to a multiple of four bytes. A 48-pixel mask row has 6 bytes of bits, and
// (48 + 31) / 32 * 4 gives 8.
int rowBytes(int width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

// The colour a pixel shows on the black tile behind it.
QRgb onBlack(QRgb p) {
    const int a = qAlpha(p);
    return qRgb(qRed(p) * a / 255, qGreen(p) * a / 255, qBlue(p) * a / 255);
}

// Median cut: splits the colours into boxes along their widest channel until
// there are `count` boxes, and gives each box its average colour.
std::vector<QRgb> medianCutPalette(std::vector<QRgb> colours, std::size_t count) {
    using Box = std::pair<std::size_t, std::size_t>;  // [first, last) into colours
    auto channel = [](QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); };
    // Gives the channel with the largest spread in a box, and that spread. Starting from -1 lets a
    // box of one colour report 0; on a tie the earlier channel wins.
    auto widest = [&](Box b) {
        int best = 0;
        int bestRange = -1;
        for (int k = 0; k < 3; ++k) {
            const auto [lo, hi] =
                std::minmax_element(colours.begin() + static_cast<std::ptrdiff_t>(b.first),
                                    colours.begin() + static_cast<std::ptrdiff_t>(b.second),
                                    [&](QRgb x, QRgb y) { return channel(x, k) < channel(y, k); });
            if (channel(*hi, k) - channel(*lo, k) > bestRange) {
                bestRange = channel(*hi, k) - channel(*lo, k);
                best = k;
            }
        }
        return std::pair{best, bestRange};
    };
    // Boxes are index ranges that cover the vector without overlapping, so reordering the colours
    // inside one box leaves the others valid.
    std::vector<Box> boxes{{0, colours.size()}};
    while (boxes.size() < count) {
        auto split = std::max_element(boxes.begin(), boxes.end(), [&](Box x, Box y) {
            return widest(x).second < widest(y).second;
        });
        const auto [k, range] = widest(*split);
        if (range <= 0) {
            break;  // every box holds one colour only
        }
        const auto first = colours.begin() + static_cast<std::ptrdiff_t>(split->first);
        const auto last = colours.begin() + static_cast<std::ptrdiff_t>(split->second);
        // A spread above zero means at least two pixels, so neither half is empty: five pixels
        // split into two and three. Only the side of the median matters, so nth_element does
        // without a full sort.
        const auto middle = first + (last - first) / 2;
        std::nth_element(first, middle, last,
                         [&](QRgb x, QRgb y) { return channel(x, k) < channel(y, k); });
        const Box upper{static_cast<std::size_t>(middle - colours.begin()), split->second};
        // The old box must shrink before push_back, which may reallocate and invalidate split.
        split->second = upper.first;
        boxes.push_back(upper);
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        long sum[3] = {0, 0, 0};
        for (std::size_t i = b.first; i < b.second; ++i) {
            for (int k = 0; k < 3; ++k) {
                sum[k] += channel(colours[i], k);
            }
        }
        const auto n = static_cast<long>(std::max<std::size_t>(b.second - b.first, 1));
        palette.push_back(qRgb(static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
                               static_cast<int>(sum[2] / n)));
    }
    return palette;
}

std::uint8_t nearestIndex(const std::vector<QRgb>& palette, QRgb c) {
    auto distance = [&](QRgb p) {
        const int dr = qRed(p) - qRed(c);
        const int dg = qGreen(p) - qGreen(c);
        const int db = qBlue(p) - qBlue(c);
        return dr * dr + dg * dg + db * db;
    };
    // The first of equal distances wins, so black gets index 0 and not one of the black filler
    // entries at the end of the palette.
    const auto best = std::min_element(palette.begin(), palette.end(),
                                       [&](QRgb x, QRgb y) { return distance(x) < distance(y); });
    return static_cast<std::uint8_t>(best - palette.begin());
}

void writeInfoHeader(QDataStream& out, int size, int bitCount, int colourCount) {
    // Covers colour and mask rows but not the header or palette: 16 pixels at 8 bits give 16 * (16
    // + 4) = 320.
    const int imageBytes = size * (rowBytes(size, bitCount) + rowBytes(size, 1));
    out << quint32(40) << qint32(size) << qint32(2 * size)  // colour rows, then mask rows
        << quint16(1) << quint16(bitCount) << quint32(0) << quint32(imageBytes) << qint32(0)
        << qint32(0) << quint32(colourCount) << quint32(0);
}

// The AND mask: a set bit lets the screen show through.
void writeMask(QDataStream& out, const QImage& picture) {
    const int size = picture.width();
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(rowBytes(size, 1), '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(picture.pixel(x, y)) < opaqueFrom) {
                // The leftmost pixel sits in the highest bit: x = 10 sets 0x20 in byte 1.
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.writeRawData(row.constData(), static_cast<int>(row.size()));
    }
}

// The icon format is little-endian throughout.
struct LittleEndianBytes {
    LittleEndianBytes() {
        buffer.open(QIODevice::WriteOnly);
        out.setDevice(&buffer);
        out.setByteOrder(QDataStream::LittleEndian);
    }
    // The stream points at the buffer, so the buffer is declared first and destroyed last.
    QBuffer buffer;
    QDataStream out;
};

Entry paletteEntry(const QImage& picture) {
    const int size = picture.width();
    std::vector<QRgb> shown;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (qAlpha(picture.pixel(x, y)) >= opaqueFrom) {
                shown.push_back(onBlack(picture.pixel(x, y)));
            }
        }
    }
    // Index 0 stays black: hidden pixels use it, so the mask shows the screen.
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (QRgb c : medianCutPalette(shown, paletteSize - 1)) {
        palette.push_back(c);
    }
    // The header announces 256 colours and the rows follow the table directly, so a picture with
    // fewer colours still needs a full table.
    palette.resize(paletteSize, qRgb(0, 0, 0));

    LittleEndianBytes bytes;
    QDataStream& out = bytes.out;
    writeInfoHeader(out, size, 8, paletteSize);
    for (QRgb c : palette) {
        out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(rowBytes(size, 8), '\0');
        for (int x = 0; x < size; ++x) {
            const QRgb p = picture.pixel(x, y);
            row[x] =
                qAlpha(p) < opaqueFrom ? 0 : static_cast<char>(nearestIndex(palette, onBlack(p)));
        }
        out.writeRawData(row.constData(), static_cast<int>(row.size()));
    }
    writeMask(out, picture);
    return {size, 8, bytes.buffer.data()};
}

Entry trueColourEntry(const QImage& picture) {
    const int size = picture.width();
    LittleEndianBytes bytes;
    QDataStream& out = bytes.out;
    // Rows of four-byte pixels need no padding. The colour count of 0 goes with the missing
    // palette.
    writeInfoHeader(out, size, 32, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const QRgb p = picture.pixel(x, y);
            out << quint8(qBlue(p)) << quint8(qGreen(p)) << quint8(qRed(p)) << quint8(qAlpha(p));
        }
    }
    writeMask(out, picture);
    return {size, 32, bytes.buffer.data()};
}

}  // namespace

QByteArray iconFileOf(const std::vector<QImage>& pictures) {
    std::vector<Entry> entries;
    for (const QImage& picture : pictures) {
        // Straight alpha is needed here: onBlack multiplies by alpha itself, and premultiplied
        // colours would be darkened twice.
        const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
        entries.push_back(paletteEntry(straight));
        entries.push_back(trueColourEntry(straight));
    }
    LittleEndianBytes bytes;
    QDataStream& out = bytes.out;
    out << quint16(0) << quint16(1) << quint16(entries.size());  // ICONDIR: an icon
    // Bitmaps start after the 6-byte header and 16 bytes per directory entry. One 16-pixel picture
    // makes two entries, so its palette bitmap starts at 38; that takes 40 + 1024 + 320 = 1384
    // bytes, which puts the true-colour one at 1422.
    quint32 offset = static_cast<quint32>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        // A size of 256 is written as 0; so is a palette of 256 colours.
        out << quint8(e.size & 0xFF) << quint8(e.size & 0xFF) << quint8(0) << quint8(0)
            << quint16(1) << quint16(e.bitCount) << quint32(e.bitmap.size()) << offset;
        offset += static_cast<quint32>(e.bitmap.size());
    }
    // The order must match the directory loop, which worked out the offsets. writeRawData adds no
    // length prefix, which would shift them.
    for (const Entry& e : entries) {
        out.writeRawData(e.bitmap.constData(), static_cast<int>(e.bitmap.size()));
    }
    return bytes.buffer.data();
}
