"""How well a button's caption reads on the screen: the strongest contrast
(WCAG 2's ratio) between a pixel inside the button and the colour most of
its inside shows, its face (or the most of its picture). Letters a player
can read reach 4.5 and more; letters in the face's own colour stay near 1.

Usage: caption_contrast.py WINDOW X Y WIDTH HEIGHT   (the button's place in
the window); prints the ratio and the face's red, green and blue."""

import sys
from collections import Counter

from Xlib import X, display


def luminance(rgb):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = map(linear, rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def main():
    window, x, y, width, height = (int(sys.argv[1], 0), *map(int, sys.argv[2:6]))
    screen = display.Display()
    drawable = screen.create_resource_object("window", window)
    # The border the style draws is no part of the caption.
    inset = 3
    data = drawable.get_image(x + inset, y + inset, width - 2 * inset, height - 2 * inset,
                              X.ZPixmap, 0xFFFFFFFF).data
    pixels = [(data[i + 2], data[i + 1], data[i]) for i in range(0, len(data), 4)]
    face = Counter(pixels).most_common(1)[0][0]
    print("%.2f %d %d %d" % (max(contrast(p, face) for p in pixels), *face))
    return 0


if __name__ == "__main__":
    sys.exit(main())
