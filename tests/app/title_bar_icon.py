"""Says whether a window manager draws an icon at the left end of a window's
title bar, from the screen's pixels: the square there, as high as the title
bar, is compared with a plain stretch of the same bar further right, row by
row. A title bar without an icon shows its plain colours there too.

Usage: title_bar_icon.py X Y WIDTH TITLE_HEIGHT   (the frame's left, top and
width on the screen, and the height of its title bar); prints "icon" or
"plain", and the share of the square's pixels that differ from the plain
bar."""

import sys

from Xlib import X, display

# Far more than the rounded corner and the border of a plain bar, far less
# than any icon drawn over it.
ICON_SHARE = 0.15


def main():
    x, y, width, height = map(int, sys.argv[1:5])
    root = display.Display().screen().root
    pixels = root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def colour(col, row):
        at = 4 * (row * width + col)
        return pixels[at:at + 3]

    plain = min(4 * height, width - 1)  # left of a centred title
    differing = 0
    for row in range(height):
        reference = colour(plain, row)
        for col in range(height):
            if max(abs(a - b) for a, b in zip(colour(col, row), reference)) > 48:
                differing += 1
    share = differing / (height * height)
    print("%s (%.2f of the title bar's left square differs from the plain bar)"
          % ("icon" if share > ICON_SHARE else "plain", share))
    return 0


if __name__ == "__main__":
    sys.exit(main())
