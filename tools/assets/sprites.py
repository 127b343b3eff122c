"""The game's small pictures: the cast's walking frames, the pieces, marks, medals and the
speech bubble, drawn in code or from the pattern files in assets/art/."""

import math
import random

from PIL import Image, ImageDraw

from art_common import EYE, art_pattern, mix, outline_sprite, rgba, shade, supersampled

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


def small_mark(colour, tier=1, white=False):
    """The small POS mark of assets/art/poschibi.txt at (5, 4): white with dark eyes for the
    mark the game recolours, else in the given colour with an outline and tier pips above."""
    mark = art_pattern("poschibi.txt")
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    if not white:
        px = mark.load()
        for y in range(mark.size[1]):
            for x in range(mark.size[0]):
                if px[x, y][3] and px[x, y][:3] == (255, 255, 255):
                    px[x, y] = rgba(colour)
    img.paste(mark, (5, 4), mark)
    if white:
        return img
    d = ImageDraw.Draw(img)
    for t in range(tier - 1):
        d.point([(6 + t * 3, 1), (7 + t * 3, 1)], fill=rgba((255, 214, 40)))
    return outline_sprite(img)


def king_sprite(pose):
    return art_pattern("pos_king_%s.txt" % pose)


def map_piece():
    return art_pattern("map_pos_seisou.txt")


def tutorial_bubble():
    """A plain black bubble with rounded corners: the game cuts it into nine slices (corners of
    8 x 8, edges from x 8 to 136 and y 8 to 24) and tints it through its alpha."""
    img = Image.new("RGBA", (144, 32), (0, 0, 0, 255))
    px = img.load()
    insets = (3, 1, 1)
    for r, inset in enumerate(insets):
        for x in range(inset):
            for y in (r, 31 - r):
                px[x, y] = px[143 - x, y] = (0, 0, 0, 0)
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

