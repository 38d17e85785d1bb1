"""What a player sees of the game's colours, read from a window's pixels.

caption_contrast.py WINDOW X Y WIDTH HEIGHT
    How well the caption of the button at that place of the window reads:
    the strongest contrast (WCAG 2's ratio) between a pixel inside the button
    and the colour most of its inside shows, its face (or the most of its
    picture). Letters a player can read reach 4.5 and more; letters in the
    face's own colour stay near 1. Prints the ratio and the face's red, green
    and blue.
caption_contrast.py --mean WINDOW X Y WIDTH HEIGHT
    The mean relative luminance of the pixels of that place (0 to 1), by
    which squares are told apart at a glance.
caption_contrast.py --keep WINDOW FILE
    Keeps the window's pixels in FILE, to be compared with later.
caption_contrast.py --mark WINDOW FILE
    What has changed since FILE was kept: a mark, such as the keyboard
    focus's. Prints "none", or the box of the changes (x y width height) and
    "seen" when along each of its sides (but its corners) the changed pixels
    that contrast by 3 or more with what lay under them form a band at least
    2 pixels wide, else "faint at X,Y", the first place where they do not."""

import pickle
import sys
from collections import Counter

from Xlib import X, display


def luminance(rgb):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = map(linear, rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_of(la, lb):
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def contrast(a, b):
    return contrast_of(luminance(a), luminance(b))


def pixels(window, x, y, width, height):
    """The place's pixels as (red, green, blue), row by row."""
    drawable = display.Display().create_resource_object("window", window)
    data = drawable.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
    return [(data[i + 2], data[i + 1], data[i]) for i in range(0, len(data), 4)]


def whole(window):
    """The window's size and pixels."""
    geometry = display.Display().create_resource_object("window", window).get_geometry()
    return geometry.width, geometry.height, pixels(window, 0, 0, geometry.width, geometry.height)


def caption(window, x, y, width, height):
    # The border the style draws is no part of the caption.
    inset = 3
    inside = pixels(window, x + inset, y + inset, width - 2 * inset, height - 2 * inset)
    face = Counter(inside).most_common(1)[0][0]
    print("%.2f %d %d %d" % (max(contrast(p, face) for p in inside), *face))


def mean(window, x, y, width, height):
    place = pixels(window, x, y, width, height)
    print("%.4f" % (sum(map(luminance, place)) / len(place)))


def keep(window, path):
    with open(path, "wb") as kept:
        pickle.dump(whole(window), kept)


def mark(window, path):
    with open(path, "rb") as kept:
        width, height, before = pickle.load(kept)
    now_width, now_height, now = whole(window)
    if (now_width, now_height) != (width, height):
        print("none: the window is now %dx%d" % (now_width, now_height))
        return
    changed = [i for i in range(len(now)) if now[i] != before[i]]
    if not changed:
        print("none")
        return
    xs = [i % width for i in changed]
    ys = [i // width for i in changed]
    left, top, right, bottom = min(xs), min(ys), max(xs), max(ys)

    def stands_out(x, y):
        i = y * width + x
        return contrast(now[i], before[i]) >= 3

    def band(x, y, dx, dy):
        run = widest = 0
        for step in range(6):
            run = run + 1 if stands_out(x + dx * step, y + dy * step) else 0
            widest = max(widest, run)
        return widest

    edges = [((x, top), (0, 1)) for x in range(left + 6, right - 5)]
    edges += [((x, bottom), (0, -1)) for x in range(left + 6, right - 5)]
    edges += [((left, y), (1, 0)) for y in range(top + 6, bottom - 5)]
    edges += [((right, y), (-1, 0)) for y in range(top + 6, bottom - 5)]
    box = "%d %d %d %d" % (left, top, right - left + 1, bottom - top + 1)
    for (x, y), (dx, dy) in edges:
        if band(x, y, dx, dy) < 2:
            print("%s faint at %d,%d" % (box, x, y))
            return
    print("%s seen" % box)


def main():
    if sys.argv[1] == "--mean":
        mean(int(sys.argv[2], 0), *map(int, sys.argv[3:7]))
    elif sys.argv[1] == "--keep":
        keep(int(sys.argv[2], 0), sys.argv[3])
    elif sys.argv[1] == "--mark":
        mark(int(sys.argv[2], 0), sys.argv[3])
    else:
        caption(int(sys.argv[1], 0), *map(int, sys.argv[2:6]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
