#!/usr/bin/env python3
"""Draws the plug-in's stored pictures and builds its pixel font, reproducibly.

Everything is drawn in code from the tables below (no input images). The pixel font is a
renamed subset of GNU Unifont (SIL Open Font License 1.1), taken from Debian's fonts-unifont.

    make_assets.py --out DIR --list resource_files.txt --unifont unifont.otf

writes every picture and the font named in the list (story scripts excepted: they are source
texts kept in assets/story/) into DIR. The same inputs always give the same bytes.
"""

import argparse
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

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


# ---------------------------------------------------------------------------------------------
# The cast: eight small characters

CAST = {
    "rumbo": dict(body=(232, 146, 62), belly=(255, 214, 150), kind="bear"),
    "pidge": dict(body=(120, 146, 196), belly=(214, 226, 246), kind="bird"),
    "mossa": dict(body=(104, 176, 84), belly=(190, 230, 150), kind="sprout"),
    "tesk": dict(body=(150, 160, 176), belly=(120, 220, 230), kind="robot"),
    "vonny": dict(body=(240, 160, 196), belly=(255, 226, 236), kind="bunny"),
    "quib": dict(body=(150, 106, 206), belly=(206, 180, 246), kind="squid"),
    "zarra": dict(body=(214, 74, 52), belly=(255, 226, 200), kind="fox"),
    "kelp": dict(body=(44, 160, 150), belly=(170, 232, 214), kind="otter"),
}

PORTRAIT_WIDTHS = {"rumbo": 427, "pidge": 408, "mossa": 415, "tesk": 345,
                   "vonny": 267, "quib": 342, "zarra": 500, "kelp": 398}


def cast_sprite(cid, facing, frame):
    traits = CAST[cid]
    body, belly, kind = traits["body"], traits["belly"], traits["kind"]
    dark = shade(body, 0.72)
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    bob = 1 if frame == 2 else 0
    top = 4 + bob

    # Ears, crests and other head features first, so the body overlaps their roots.
    if kind == "bear":
        d.ellipse((3, top - 2, 6, top + 1), fill=rgba(body))
        d.ellipse((9, top - 2, 12, top + 1), fill=rgba(body))
    elif kind == "bunny":
        d.rectangle((5, top - 4, 6, top + 1), fill=rgba(body))
        d.rectangle((9, top - 4, 10, top + 1), fill=rgba(body))
        d.point([(5, top - 3), (10, top - 3)], fill=rgba(belly))
    elif kind == "fox":
        d.polygon([(3, top + 1), (4, top - 3), (7, top + 1)], fill=rgba(body))
        d.polygon([(8, top + 1), (11, top - 3), (12, top + 1)], fill=rgba(body))
    elif kind == "sprout":
        d.point([(7, top - 2), (8, top - 2), (8, top - 3), (9, top - 3), (7, top - 1)], fill=rgba((80, 200, 90)))
    elif kind == "robot":
        d.line((7, top - 3, 7, top), fill=rgba(dark))
        d.point([(7, top - 4)], fill=rgba((255, 90, 80)))
    elif kind == "bird":
        d.point([(7, top - 1), (8, top - 2)], fill=rgba(dark))

    # Body.
    if kind == "robot":
        d.rectangle((3, top, 12, 13), fill=rgba(body))
        d.rectangle((4, top + 1, 11, top + 4), fill=rgba(belly))
    elif kind == "squid":
        d.ellipse((3, top, 12, 11), fill=rgba(body))
        for i, x in enumerate((3, 6, 9, 12)):
            wiggle = (i + frame) % 2
            d.line((x, 11, x, 13 + wiggle - 1), fill=rgba(dark))
    else:
        d.ellipse((3, top, 12, 14), fill=rgba(body))

    # Feet: step in turn.
    if kind not in ("squid",):
        left_y, right_y = (14, 15) if frame == 1 else (15, 14)
        d.rectangle((4, left_y, 6, left_y), fill=rgba(dark))
        d.rectangle((9, right_y, 11, right_y), fill=rgba(dark))

    # Face by facing.
    eye_y = top + 4 if kind != "robot" else top + 2
    if facing == "front":
        if kind != "robot":
            d.ellipse((5, eye_y + 2, 10, 13), fill=rgba(belly))
        d.point([(5, eye_y), (5, eye_y + 1), (10, eye_y), (10, eye_y + 1)], fill=rgba(EYE))
        if kind in ("bird",):
            d.point([(7, eye_y + 2), (8, eye_y + 2)], fill=rgba((250, 196, 60)))
        elif kind == "fox":
            d.point([(7, eye_y + 2), (8, eye_y + 2)], fill=rgba(EYE))
        elif kind != "robot":
            d.point([(7, eye_y + 2), (8, eye_y + 2)], fill=rgba(shade(body, 0.55)))
    elif facing in ("left", "right"):
        x = 4 if facing == "left" else 11
        d.point([(x, eye_y), (x, eye_y + 1)], fill=rgba(EYE))
        if kind == "bird":
            bx = 2 if facing == "left" else 13
            d.point([(bx, eye_y + 1), (bx + (1 if facing == "left" else -1), eye_y + 1)], fill=rgba((250, 196, 60)))
        tail_x = 13 if facing == "left" else 2
        if kind in ("fox", "otter", "bear", "bunny"):
            d.point([(tail_x, 11 + bob), (tail_x, 12 + bob)], fill=rgba(belly if kind == "bunny" else dark))
    else:  # back
        d.ellipse((6, 9 + bob, 9, 12 + bob), fill=rgba(dark))
        if kind == "fox":
            d.point([(7, 13), (8, 13)], fill=rgba(belly))

    return outline_sprite(img)


def cast_portrait(cid):
    traits = CAST[cid]
    body, belly, kind = traits["body"], traits["belly"], traits["kind"]
    dark = shade(body, 0.7)
    w, h = PORTRAIT_WIDTHS[cid], 640

    def draw(img, f):
        d = ImageDraw.Draw(img)
        W, H = w * f, h * f
        cx = W / 2
        line = max(2, int(0.012 * W))
        r = min(W * 0.46, H * 0.30)
        cy = H * 0.60

        def ell(x0, y0, x1, y1, fill):
            d.ellipse((x0, y0, x1, y1), fill=rgba(fill), outline=rgba(OUTLINE), width=line)

        if kind == "bear":
            ell(cx - r * 0.95, cy - r * 1.25, cx - r * 0.45, cy - r * 0.75, body)
            ell(cx + r * 0.45, cy - r * 1.25, cx + r * 0.95, cy - r * 0.75, body)
        elif kind == "bunny":
            for s in (-1, 1):
                ell(cx + s * r * 0.45 - r * 0.17, cy - r * 2.2, cx + s * r * 0.45 + r * 0.17, cy - r * 0.6, body)
                d.ellipse((cx + s * r * 0.45 - r * 0.08, cy - r * 2.0, cx + s * r * 0.45 + r * 0.08, cy - r * 0.8), fill=rgba(belly))
        elif kind == "fox":
            for s in (-1, 1):
                d.polygon([(cx + s * r * 0.35, cy - r * 0.8), (cx + s * r * 0.85, cy - r * 1.55), (cx + s * r * 0.95, cy - r * 0.45)],
                          fill=rgba(body), outline=rgba(OUTLINE))
            tail = [(cx + r * 0.7, cy + r * 0.6), (cx + r * 1.05, cy - r * 0.2), (cx + r * 0.9, cy + r * 0.9)]
            d.polygon(tail, fill=rgba(body), outline=rgba(OUTLINE))
        elif kind == "sprout":
            d.line((cx, cy - r * 0.95, cx, cy - r * 1.35), fill=rgba((60, 140, 60)), width=line * 2)
            ell(cx - r * 0.55, cy - r * 1.6, cx, cy - r * 1.25, (90, 200, 100))
            ell(cx, cy - r * 1.7, cx + r * 0.55, cy - r * 1.3, (90, 200, 100))
        elif kind == "robot":
            d.line((cx, cy - r * 0.9, cx, cy - r * 1.4), fill=rgba(dark), width=line * 2)
            ell(cx - r * 0.12, cy - r * 1.55, cx + r * 0.12, cy - r * 1.3, (255, 90, 80))
        elif kind == "bird":
            d.polygon([(cx - r * 0.1, cy - r * 0.95), (cx + r * 0.25, cy - r * 1.35), (cx + r * 0.2, cy - r * 0.9)],
                      fill=rgba(dark), outline=rgba(OUTLINE))
        elif kind == "squid":
            for i in range(5):
                x = cx - r * 0.8 + i * r * 0.4
                d.line((x, cy + r * 0.4, x + (r * 0.1 if i % 2 else -r * 0.1), cy + r * 1.25), fill=rgba(dark), width=line * 3)
        elif kind == "otter":
            ell(cx - r * 0.8, cy - r * 1.0, cx - r * 0.5, cy - r * 0.7, body)
            ell(cx + r * 0.5, cy - r * 1.0, cx + r * 0.8, cy - r * 0.7, body)

        if kind == "robot":
            d.rounded_rectangle((cx - r * 0.9, cy - r * 0.9, cx + r * 0.9, cy + r * 1.1), radius=r * 0.2,
                                fill=rgba(body), outline=rgba(OUTLINE), width=line)
            d.rounded_rectangle((cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.1), radius=r * 0.12, fill=rgba(belly))
        else:
            ell(cx - r, cy - r, cx + r, cy + r * 1.15, body)
            d.ellipse((cx - r * 0.55, cy - r * 0.05, cx + r * 0.55, cy + r * 1.0), fill=rgba(belly))

        # Eyes with highlights, a mouth and blush.
        ey = cy - r * 0.35 if kind != "robot" else cy - r * 0.35
        for s in (-1, 1):
            ex = cx + s * r * 0.38
            d.ellipse((ex - r * 0.11, ey - r * 0.16, ex + r * 0.11, ey + r * 0.16), fill=rgba(EYE))
            d.ellipse((ex - r * 0.05, ey - r * 0.11, ex + r * 0.02, ey - r * 0.03), fill=rgba(WHITE))
            if kind != "robot":
                d.ellipse((ex - r * 0.2 + s * r * 0.12, ey + r * 0.22, ex + r * 0.06 + s * r * 0.12, ey + r * 0.34),
                          fill=rgba(mix(body, (255, 120, 140), 0.5), 160))
        if kind == "bird":
            d.polygon([(cx - r * 0.14, ey + r * 0.1), (cx + r * 0.14, ey + r * 0.1), (cx, ey + r * 0.32)],
                      fill=rgba((250, 196, 60)), outline=rgba(OUTLINE))
        else:
            d.arc((cx - r * 0.14, ey + r * 0.05, cx + r * 0.14, ey + r * 0.3), 20, 160, fill=rgba(OUTLINE), width=line)

        # Feet.
        for s in (-1, 1):
            if kind != "squid":
                ell(cx + s * r * 0.5 - r * 0.25, cy + r * 1.0, cx + s * r * 0.5 + r * 0.25, cy + r * 1.3, dark)

    return supersampled((w, h), 2, draw)


# ---------------------------------------------------------------------------------------------
# Small sprites

POS_BODY = (250, 206, 70)
POS_DARK = (196, 140, 40)
POS_LIGHT = (255, 244, 180)


def pos_sprite(pose, size=(16, 16), king=False, colour=POS_BODY):
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    w, h = size
    dark = shade(colour, 0.78)
    base = h - 2
    if pose == "ground":
        d.rounded_rectangle((2, base - 9, w - 3, base), radius=3, fill=rgba(colour))
    elif pose == "air":
        d.rounded_rectangle((3, base - 12, w - 4, base - 3), radius=3, fill=rgba(colour))
        d.point([(4, base - 1), (w - 5, base - 1)], fill=rgba(dark))
    elif pose == "land":
        d.rounded_rectangle((1, base - 7, w - 2, base), radius=3, fill=rgba(colour))
    elif pose == "held":
        d.rounded_rectangle((2, base - 10, w - 3, base - 1), radius=3, fill=rgba(colour))
        d.rectangle((w - 4, base - 7, w - 2, base - 5), fill=rgba(dark))
    elif pose == "peek":
        d.rounded_rectangle((2, base - 5, w - 3, base + 4), radius=3, fill=rgba(colour))
    top = min(y for y in range(h) for x in range(w) if img.getpixel((x, y))[3]) if any(
        img.getpixel((x, y))[3] for y in range(h) for x in range(w)) else 4
    d.line((4, top + 1, w - 6, top + 1), fill=rgba(POS_LIGHT))
    ey = top + 3
    d.point([(5, ey), (5, ey + 1), (w - 6, ey), (w - 6, ey + 1)], fill=rgba(EYE))
    if king:
        crown_y = top - 4
        d.polygon([(4, crown_y + 4), (4, crown_y), (6, crown_y + 2), (8, crown_y - 1), (10, crown_y + 2), (12, crown_y), (12, crown_y + 4)],
                  fill=rgba((255, 214, 40)))
        d.point([(8, crown_y + 2)], fill=rgba((230, 60, 90)))
    return outline_sprite(img)


def pos_flip(i):
    """Flip animation: the piece squashes to a line and opens again, turning over."""
    widths = [12, 8, 2, 8, 12]
    colours = [POS_BODY, POS_BODY, POS_DARK, POS_LIGHT, POS_LIGHT]
    w = widths[i - 1]
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    x0 = 8 - w // 2
    d.rounded_rectangle((x0, 4, x0 + max(w - 1, 1), 13), radius=min(3, max(w // 2 - 1, 0)), fill=rgba(colours[i - 1]))
    if w >= 8:
        d.point([(x0 + 2, 7), (x0 + w - 3, 7)], fill=rgba(EYE))
    return outline_sprite(img)


def sprout(i):
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    height = min(i * 2, 11)
    d.rectangle((5, 14, 10, 15), fill=rgba((140, 96, 60)))
    if i >= 1:
        d.line((8, 14, 8, 14 - height), fill=rgba((70, 170, 80)))
    if i >= 3:
        d.ellipse((4, 14 - height + 1, 7, 14 - height + 3), fill=rgba((90, 200, 100)))
    if i >= 4:
        d.ellipse((9, 14 - height, 12, 14 - height + 2), fill=rgba((90, 200, 100)))
    if i >= 6:
        d.ellipse((6, 14 - height - 3, 10, 14 - height + 1), fill=rgba((255, 140, 170)))
    if i >= 7:
        d.point([(8, 14 - height - 1)], fill=rgba((255, 236, 120)))
    return outline_sprite(img)


def dust(i):
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    rnd = random.Random(100 + i)
    spread = 2 + i
    alpha = max(60, 255 - i * 32)
    for _ in range(6):
        x = 8 + rnd.randint(-spread, spread)
        y = 12 - rnd.randint(0, spread // 2 + 1)
        r = max(1, 3 - i // 2)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(226, 220, 206, alpha))
    return img


def heroine(frame):
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    bob = frame - 1
    hair = (120, 70, 170)
    d.polygon([(3, 15), (8, 7 + bob), (12, 15)], fill=rgba((250, 120, 170)))  # dress
    d.ellipse((4, 1 + bob, 11, 8 + bob), fill=rgba((255, 224, 200)))          # face
    d.rectangle((4, 1 + bob, 11, 3 + bob), fill=rgba(hair))
    d.point([(4, 4 + bob), (11, 4 + bob), (4, 5 + bob), (11, 5 + bob)], fill=rgba(hair))
    d.point([(6, 5 + bob), (9, 5 + bob)], fill=rgba(EYE))
    d.point([(7, 0 + bob), (8, 0 + bob)], fill=rgba((255, 214, 40)))           # tiara
    return outline_sprite(img)


def star(colour):
    img = Image.new("RGBA", (16, 16), (255, 255, 255, 255))
    d = ImageDraw.Draw(img)
    pts = []
    for k in range(10):
        r = 7.2 if k % 2 == 0 else 3.1
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((7.5 + r * math.cos(a), 8.2 + r * math.sin(a)))
    d.polygon(pts, fill=rgba(colour), outline=rgba(shade(colour, 0.6)))
    d.point([(6, 6), (7, 6)], fill=rgba(mix(colour, (255, 255, 240), 0.6)))
    return img


def crown():
    img = Image.new("RGBA", (9, 9), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(0, 7), (0, 2), (2, 4), (4, 1), (6, 4), (8, 2), (8, 7)], fill=rgba((255, 208, 40)))
    d.line((0, 8, 8, 8), fill=rgba((200, 140, 20)))
    d.point([(4, 5)], fill=rgba((230, 50, 90)))
    return img


def medal(size, gold):
    def draw(img, f):
        d = ImageDraw.Draw(img)
        s = size * f
        m = s * 0.06
        if gold:
            d.ellipse((m, m, s - m, s - m), fill=rgba((196, 140, 30)))
            d.ellipse((m * 2.5, m * 2.5, s - m * 2.5, s - m * 2.5), fill=rgba((255, 210, 70)))
            c = s / 2
            pts = []
            for k in range(10):
                r = s * (0.22 if k % 2 == 0 else 0.1)
                a = -math.pi / 2 + k * math.pi / 5
                pts.append((c + r * math.cos(a), c + r * math.sin(a)))
            d.polygon(pts, fill=rgba((255, 246, 190)))
        else:
            d.ellipse((m, m, s - m, s - m), outline=rgba((150, 150, 160)), width=max(1, int(s * 0.08)))
    return supersampled((size, size), 4, draw)


def small_mark(colour, tier=1):
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((3, 5, 12, 13), radius=2, fill=rgba(colour))
    d.point([(5, 8), (10, 8)], fill=rgba(EYE if colour != (255, 255, 255) else (200, 200, 200)))
    for t in range(tier - 1):
        d.point([(6 + t * 3, 3), (7 + t * 3, 3)], fill=rgba((255, 214, 40)))
    return img if colour == (255, 255, 255) else outline_sprite(img)


def map_piece():
    img = Image.new("RGBA", (20, 26), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((2, 6, 17, 23), radius=4, fill=rgba(POS_BODY))
    d.rectangle((4, 2, 15, 6), fill=rgba((80, 120, 220)))      # a cap
    d.rectangle((3, 6, 16, 7), fill=rgba((60, 90, 180)))
    d.point([(6, 12), (6, 13), (13, 12), (13, 13)], fill=rgba(EYE))
    d.line((8, 17, 11, 17), fill=rgba(POS_DARK))
    return outline_sprite(img)


def tutorial_bubble():
    img = Image.new("RGBA", (144, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((1, 1, 142, 26), radius=6, fill=rgba((252, 250, 240)), outline=rgba(OUTLINE), width=2)
    d.polygon([(20, 25), (30, 25), (22, 31)], fill=rgba((252, 250, 240)))
    d.line((20, 26, 22, 30), fill=rgba(OUTLINE), width=2)
    d.line((30, 26, 22, 30), fill=rgba(OUTLINE), width=2)
    return img


def chaser(pose):
    """The chasers become silhouettes in the game; only their outlines matter."""
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    lift = {"s1": 0, "s2": 1, "s3": 0, "w1": 0, "w2": 1, "atk": 0}[pose]
    d.ellipse((3, 3 - lift, 12, 13 - lift), fill=rgba((90, 60, 120)))
    d.polygon([(4, 4 - lift), (5, 0), (7, 3 - lift)], fill=rgba((90, 60, 120)))   # horns
    d.polygon([(9, 3 - lift), (11, 0), (12, 4 - lift)], fill=rgba((90, 60, 120)))
    if pose == "atk":
        d.polygon([(12, 7), (15, 5), (15, 10)], fill=rgba((90, 60, 120)))
    step = pose in ("w1", "w2")
    d.rectangle((4, 13 - lift, 6, 15 - (1 if step and pose == "w1" else 0)), fill=rgba((70, 40, 100)))
    d.rectangle((9, 13 - lift, 11, 15 - (1 if step and pose == "w2" else 0)), fill=rgba((70, 40, 100)))
    d.point([(6, 7), (9, 7)], fill=rgba((255, 230, 90)))
    return img


# ---------------------------------------------------------------------------------------------
# Logos, device skins and share-card backgrounds

LETTERS = {
    "B": ["1110", "1001", "1001", "1110", "1001", "1001", "1110"],
    "I": ["111", "010", "010", "010", "010", "010", "111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "S": ["0111", "1000", "1000", "0110", "0001", "0001", "1110"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
}
LOGO_COLOURS = [(255, 120, 150), (255, 190, 60), (110, 210, 110), (90, 170, 255), (190, 120, 255)]


def logo_mask(cell, gap):
    word = "BIMSY"
    width = sum(len(LETTERS[c][0]) for c in word) * cell + gap * (len(word) - 1)
    return word, width, 7 * cell


def draw_logo(img, cell, gap, ox, oy, shadow):
    d = ImageDraw.Draw(img)
    word = "BIMSY"
    for pass_ in ("shadow", "outline", "fill"):
        x = ox
        for i, ch in enumerate(word):
            rows = LETTERS[ch]
            colour = LOGO_COLOURS[i]
            for ry, row in enumerate(rows):
                for rx, bit in enumerate(row):
                    if bit != "1":
                        continue
                    x0, y0 = x + rx * cell, oy + ry * cell
                    if pass_ == "shadow":
                        d.rectangle((x0 + shadow, y0 + shadow, x0 + cell - 1 + shadow, y0 + cell - 1 + shadow), fill=(40, 24, 60, 255))
                    elif pass_ == "outline":
                        o = max(1, cell // 4)
                        d.rectangle((x0 - o, y0 - o, x0 + cell - 1 + o, y0 + cell - 1 + o), fill=(255, 255, 255, 255))
                    else:
                        top = mix(colour, (255, 255, 255), 0.35)
                        d.rectangle((x0, y0, x0 + cell - 1, y0 + cell - 1), fill=rgba(colour if ry >= 3 else top))
            x += len(rows[0]) * cell + gap


def logo(size, cell, gap, shadow):
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    _, w, h = logo_mask(cell, gap)
    draw_logo(img, cell, gap, (size[0] - w) // 2, (size[1] - h) // 2 - shadow // 2, shadow)
    return img


SKINS = [  # width, screen window width, body colour, accent
    (396, 237, (214, 56, 70), (250, 220, 90)),
    (467, 226, (60, 70, 90), (90, 200, 240)),
    (393, 214, (236, 232, 220), (120, 110, 200)),
    (465, 236, (60, 150, 110), (250, 240, 200)),
    (369, 214, (250, 190, 60), (60, 60, 70)),
    (377, 229, (150, 110, 210), (255, 170, 210)),
    (357, 201, (40, 40, 44), (230, 80, 60)),
]


def device_skin(index):
    w, screen_w, body, accent = SKINS[index]
    h = 700

    def draw(img, f):
        d = ImageDraw.Draw(img)
        W, H = w * f, h * f
        m = 6 * f
        d.rounded_rectangle((m, m, W - m, H - m), radius=46 * f, fill=rgba(body), outline=rgba(shade(body, 0.55)), width=4 * f)
        d.rounded_rectangle((m + 10 * f, m + 10 * f, W - m - 10 * f, H - m - 10 * f), radius=38 * f,
                            outline=rgba(mix(body, (255, 255, 255), 0.3)), width=2 * f)
        sw = screen_w * f
        sh = sw * 1.5
        sx = (W - sw) / 2
        sy = 48 * f
        bezel = 16 * f
        d.rounded_rectangle((sx - bezel, sy - bezel, sx + sw + bezel, sy + sh + bezel), radius=18 * f, fill=rgba((34, 34, 40)))
        # The screen window itself is left see-through.
        d.rectangle((sx, sy, sx + sw, sy + sh), fill=(0, 0, 0, 0))
        d.ellipse((sx - bezel * 0.6 - 5 * f, sy + 20 * f, sx - bezel * 0.6 + 5 * f, sy + 30 * f), fill=rgba((255, 60, 60)))
        # Controls below the screen.
        cy = sy + sh + bezel + (H - (sy + sh + bezel) - m) * 0.45
        px = W * 0.27
        arm = 20 * f
        d.rounded_rectangle((px - arm * 1.5, cy - arm * 0.5, px + arm * 1.5, cy + arm * 0.5), radius=5 * f, fill=rgba((40, 40, 46)))
        d.rounded_rectangle((px - arm * 0.5, cy - arm * 1.5, px + arm * 0.5, cy + arm * 1.5), radius=5 * f, fill=rgba((40, 40, 46)))
        bx = W * 0.72
        for dx, dy in ((-22, 10), (22, -10)):
            r = 15 * f
            d.ellipse((bx + dx * f - r, cy + dy * f - r, bx + dx * f + r, cy + dy * f + r), fill=rgba(accent),
                      outline=rgba(shade(accent, 0.6)), width=2 * f)
        for dx in (-30, 30):
            d.rounded_rectangle((W / 2 + dx * f - 18 * f, cy + 60 * f, W / 2 + dx * f + 18 * f, cy + 68 * f), radius=4 * f,
                                fill=rgba(shade(body, 0.6)))
        for k in range(5):
            x = W - m - 40 * f - k * 9 * f
            d.line((x, H - m - 60 * f, x - 14 * f, H - m - 30 * f), fill=rgba(shade(body, 0.7)), width=3 * f)

    return supersampled((w, h), 2, draw)


def share_background(kind):
    w, h = 1280, 816
    rnd = random.Random(7 if kind == "color" else 11)
    if kind == "color":
        img = Image.new("RGB", (w, h))
        top, bottom = (255, 196, 214), (150, 196, 255)
        d = ImageDraw.Draw(img)
        for y in range(h):
            d.line((0, y, w, y), fill=mix(top, bottom, y / (h - 1)))
        for _ in range(140):
            x, y = rnd.randrange(w), rnd.randrange(h)
            s = rnd.choice((8, 12, 16, 24))
            c = rnd.choice(LOGO_COLOURS)
            d.rectangle((x, y, x + s, y + s), fill=mix(c, (255, 255, 255), 0.35))
        img = img.filter(ImageFilter.GaussianBlur(1.2))
    else:
        img = Image.new("RGB", (w, h), (252, 250, 244))
        d = ImageDraw.Draw(img)
        for x in range(0, w, 32):
            d.line((x, 0, x, h), fill=(226, 228, 236))
        for y in range(0, h, 32):
            d.line((0, y, w, y), fill=(226, 228, 236))
        for _ in range(40):
            x, y = rnd.randrange(w), rnd.randrange(h)
            r = rnd.choice((10, 16, 22))
            d.ellipse((x - r, y - r, x + r, y + r), outline=(120, 120, 150), width=3)
    return img


# ---------------------------------------------------------------------------------------------
# The pixel font

def unifont_codepoints():
    """ASCII and Latin-1, general punctuation and arrows, CJK punctuation, kana, full-width
    forms, and the Hangul syllables and ideographs of the common Japanese, Chinese and Korean
    character sets."""
    cps = set(range(0x20, 0x7F)) | set(range(0xA0, 0x180))
    cps |= set(range(0x2000, 0x2070)) | set(range(0x2190, 0x2200)) | set(range(0x2460, 0x2500))
    cps |= set(range(0x25A0, 0x2700)) | set(range(0x3000, 0x3100)) | set(range(0xFF00, 0xFFF0))
    cps |= set(range(0x3130, 0x3190))
    for codec in ("euc_jp", "gb2312", "euc_kr"):
        for cp in list(range(0x4E00, 0xA000)) + list(range(0xAC00, 0xD7A4)):
            try:
                # Two bytes: the main plane of each set, not its supplements or composed forms.
                if len(chr(cp).encode(codec)) == 2:
                    cps.add(cp)
            except UnicodeEncodeError:
                pass
    return cps


def build_font(unifont_path, out_path):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    font = TTFont(unifont_path, recalcTimestamp=False)
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = [0, 13, 14]
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.prune_unicode_ranges = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(unifont_codepoints()))
    sub.subset(font)

    name = font["name"]
    copyright_ = name.getDebugName(0) or "GNU Unifont contributors"
    licence = name.getDebugName(13) or "SIL Open Font License 1.1"
    name.names = []
    entries = {
        0: copyright_ + " Subset and renamed for DRAVIK MORVA ENCORE.",
        1: "BestTenDOT",
        2: "Regular",
        3: "BestTenDOT-Regular-1.0",
        4: "BestTenDOT",
        5: "Version 1.0",
        6: "BestTenDOT",
        13: licence,
        14: "https://openfontlicense.org",
    }
    for nid, text in entries.items():
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)
    cff = font["CFF "].cff
    old = cff.fontNames[0]
    cff.fontNames[0] = "BestTenDOT"
    top = cff.topDictIndex[0]
    for key in ("FullName", "FamilyName"):
        if hasattr(top, key):
            setattr(top, key, "BestTenDOT")
    top.Notice = "Derived from GNU Unifont (SIL OFL 1.1)"
    font["head"].created = font["head"].modified = 3786825600  # 2024-01-01
    del old
    font.save(out_path)


# ---------------------------------------------------------------------------------------------

def picture_for(name):
    """The picture for a stored file name, or None when the name is no picture."""
    stem, ext = os.path.splitext(name)
    for cid in CAST:
        for facing in ("back", "front", "left", "right"):
            for frame in (1, 2):
                if stem == "%s_%s%d" % (cid, facing, frame):
                    return cast_sprite(cid, facing, frame), "gif"
        if stem == cid:
            return cast_portrait(cid), "png"

    stars = {"star_blue": (80, 150, 255), "star_orange": (255, 150, 40), "star_pink": (255, 110, 180)}
    if stem in stars:
        return star(stars[stem]), "gif-keyed"

    simple = {
        "pos_ground": lambda: pos_sprite("ground"),
        "pos_air": lambda: pos_sprite("air"),
        "pos_land": lambda: pos_sprite("land"),
        "pos_held": lambda: pos_sprite("held"),
        "pos_peek": lambda: pos_sprite("peek"),
        "pos_king_ground": lambda: pos_sprite("ground", (16, 20), king=True),
        "pos_king_air": lambda: pos_sprite("air", (16, 20), king=True),
        "kingpos1": lambda: pos_sprite("ground", king=True),
        "kingpos2": lambda: pos_sprite("air", king=True),
        "crown": crown,
        "lumo1": lambda: heroine(1),
        "lumo2": lambda: heroine(2),
        "medal_gold": lambda: medal(28, True),
        "medal_empty": lambda: medal(28, False),
        "medal_mini_gold": lambda: medal(12, True),
        "medal_mini_empty": lambda: medal(12, False),
        "map_pos_seisou": map_piece,
        "tutorial_bubble": tutorial_bubble,
        "poschibi": lambda: small_mark(POS_BODY),
        "poschibi_white": lambda: small_mark((255, 255, 255)),
        "poschibi_t2": lambda: small_mark((255, 170, 80), 2),
        "poschibi_t3": lambda: small_mark((255, 110, 120), 3),
        "bimsy_logo_clean": lambda: logo((138, 55), 5, 4, 2),
        "bimsy_logo_orig": lambda: logo((1200, 490), 44, 32, 16),
        "share_color": lambda: share_background("color"),
        "share_line": lambda: share_background("line"),
    }
    for pose in ("atk", "s1", "s2", "s3", "w1", "w2"):
        simple["oni_" + pose] = (lambda p: lambda: chaser(p))(pose)
    for i in range(1, 6):
        simple["posflip%d" % i] = (lambda k: lambda: pos_flip(k))(i)
    for i in range(1, 8):
        simple["nyoki%d" % i] = (lambda k: lambda: sprout(k))(i)
    for i in range(1, 7):
        simple["dust%d" % i] = (lambda k: lambda: dust(k))(i)
    for i in range(1, 8):
        simple["skin%d" % i] = (lambda k: lambda: device_skin(k))(i - 1)

    if stem in simple:
        return simple[stem](), ext[1:]
    return None, None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--list", required=True)
    parser.add_argument("--unifont", required=True)
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    names = [l.strip() for l in open(args.list, encoding="utf-8") if l.strip()]

    for name in names:
        path = os.path.join(args.out, name)
        if name.endswith(".otf"):
            build_font(args.unifont, path)
            continue
        if name.endswith(".txt"):
            continue
        img, kind = picture_for(name)
        if img is None:
            sys.exit("make_assets: no drawing for %s" % name)
        if kind == "gif":
            save_gif(img, path)
        elif kind == "gif-keyed":
            save_gif(img, path, background=(255, 255, 255))
        elif kind == "png":
            save_png(img, path)
        elif kind == "jpg":
            img.convert("RGB").save(path, format="JPEG", quality=88, optimize=True, progressive=False)
        else:
            sys.exit("make_assets: unknown format for %s" % name)


if __name__ == "__main__":
    main()
