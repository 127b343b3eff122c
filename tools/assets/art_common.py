"""Colours, outlines, pattern files and the writers shared by the picture modules."""

import os

from PIL import Image

# ---------------------------------------------------------------------------------------------
# Colours and small helpers

def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c[:3])


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


OUTLINE = (34, 28, 40)
EYE = (24, 20, 30)
WHITE = (250, 250, 246)


def outline_sprite(img, colour=OUTLINE):
    """Rings every opaque area with a one-pixel outline (4-neighbourhood)."""
    w, h = img.size
    src = img.load()
    out = img.copy()
    dst = out.load()
    for y in range(h):
        for x in range(w):
            if src[x, y][3] != 0:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and src[nx, ny][3] != 0 and src[nx, ny][:3] != colour:
                    dst[x, y] = rgba(colour)
                    break
    return out


def save_png(img, path):
    img.save(path, format="PNG", optimize=True)


def save_gif(img, path, background=None):
    """Saves an RGBA sprite as a GIF; fully transparent pixels get a transparent index, or the
    background colour when one is given (a keyed sprite)."""
    w, h = img.size
    px = img.load()
    colours = []
    index = {}
    data = []
    transparent = background is None
    if transparent:
        colours.append((0, 0, 0))
    for y in range(h):
        for x in range(w):
            r, g, b, a = px[x, y]
            if a < 128:
                if transparent:
                    data.append(0)
                    continue
                r, g, b = background
            key = (r, g, b)
            if key not in index:
                index[key] = len(colours)
                colours.append(key)
            data.append(index[key])
    if len(colours) > 256:
        raise ValueError("too many colours for a GIF: %s" % path)
    pal = Image.new("P", (w, h))
    flat = []
    for c in colours:
        flat.extend(c)
    flat.extend([0] * (768 - len(flat)))
    pal.putpalette(flat)
    pal.putdata(data)
    if transparent:
        pal.save(path, format="GIF", transparency=0)
    else:
        pal.save(path, format="GIF")


def supersampled(size, factor, draw_fn):
    """Draws at factor times the size and scales down, for smooth large pictures."""
    big = Image.new("RGBA", (size[0] * factor, size[1] * factor), (0, 0, 0, 0))
    draw_fn(big, factor)
    return big.resize(size, Image.LANCZOS)



ASSET_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def load_pattern(path):
    """A picture drawn as text: a palette block of lines "c RRGGBB" (or "c RRGGBBAA"; "." is
    always transparent), a line "---", then the rows, one character a pixel. Returns an RGBA
    image."""
    palette = {".": (0, 0, 0, 0)}
    rows = []
    in_rows = False
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if line.startswith("#") or not line.strip():
            continue
        if line.strip() == "---":
            in_rows = True
        elif in_rows:
            rows.append(line.strip())
        else:
            key, value = line.split()
            v = int(value, 16)
            palette[key] = (v >> 24, v >> 16 & 255, v >> 8 & 255, v & 255) if len(value) == 8 else \
                (v >> 16, v >> 8 & 255, v & 255, 255)
    width = max(len(r) for r in rows)
    img = Image.new("RGBA", (width, len(rows)), (0, 0, 0, 0))
    px = img.load()
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            px[x, y] = palette[c]
    return img


def art_pattern(name):
    return load_pattern(os.path.join(ASSET_DIR, "art", name))
