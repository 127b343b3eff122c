"""The game's large pictures: the cast portraits, the title logos, the device skins and the
share-card photos."""

import random

from PIL import Image, ImageChops, ImageDraw

from art_common import EYE, OUTLINE, WHITE, mix, rgba, shade, supersampled
from sprites import CAST, PORTRAIT_WIDTHS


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


LOGO_INK = (22, 14, 34)        # R + G + B below 90: the title's rainbow edge runs along it
LOGO_SHINE = (255, 255, 250)   # R + G + B of 760 or more: the near-white highlight


def draw_logo(img, cell, gap, ox, oy, shadow):
    """The word in blocks of cell pixels: a dark drop shadow and outline, each letter's colour
    (lighter on its upper rows) and a near-white shine along the top faces."""
    d = ImageDraw.Draw(img)
    word = "BIMSY"
    o = max(1, cell // 4)
    shine = max(1, cell // 5)
    for pass_ in ("shadow", "outline", "fill", "shine"):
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
                        d.rectangle((x0 - o + shadow, y0 - o + shadow, x0 + cell - 1 + o + shadow, y0 + cell - 1 + o + shadow),
                                    fill=rgba(LOGO_INK))
                    elif pass_ == "outline":
                        d.rectangle((x0 - o, y0 - o, x0 + cell - 1 + o, y0 + cell - 1 + o), fill=rgba(LOGO_INK))
                    elif pass_ == "fill":
                        top = mix(colour, (255, 255, 255), 0.35)
                        d.rectangle((x0, y0, x0 + cell - 1, y0 + cell - 1), fill=rgba(colour if ry >= 3 else top))
                    elif ry == 0 or rows[ry - 1][rx] != "1":
                        d.rectangle((x0, y0, x0 + cell - 1, y0 + shine - 1), fill=rgba(LOGO_SHINE))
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


SKY_TOP, SKY_LOW = (120, 190, 255), (214, 238, 255)
MEADOW, MEADOW_DARK = (120, 206, 96), (84, 170, 80)
HILLS = [(0.08, 0.56, 0.34, (150, 214, 140)), (0.45, 0.50, 0.40, (132, 204, 128)), (0.84, 0.58, 0.30, (150, 214, 140))]
SHARE_SIZE = (1280, 816)
# Where the cast stands in the photo: (cast id, centre x, foot line y, height), back row first.
SHARE_CAST = [("pidge", 380, 560, 250), ("tesk", 620, 540, 250), ("quib", 860, 560, 250),
              ("kelp", 150, 700, 300), ("zarra", 440, 736, 320), ("rumbo", 760, 740, 330),
              ("mossa", 1040, 712, 300), ("vonny", 1200, 760, 300)]


def _scene_backdrop(img):
    w, h = img.size
    d = ImageDraw.Draw(img)
    horizon = int(h * 0.62)
    for y in range(horizon):
        d.line((0, y, w, y), fill=rgba(mix(SKY_TOP, SKY_LOW, y / horizon)))
    d.ellipse((w * 0.78, h * 0.06, w * 0.78 + 150, h * 0.06 + 150), fill=rgba((255, 226, 110)), outline=rgba(OUTLINE), width=5)
    for cx, cy, s in ((0.18, 0.16, 1.0), (0.52, 0.10, 0.8), (0.64, 0.26, 0.6)):
        x, y = w * cx, h * cy
        puffs = ((-60, 10, 44), (0, -8, 60), (64, 12, 40), (-20, 22, 40), (24, 22, 40))
        for grow, colour in ((4, OUTLINE), (0, WHITE)):  # one outline around the whole cloud
            for dx, dy, r in puffs:
                rr = r * s + grow
                d.ellipse((x + dx * s - rr, y + dy * s - rr, x + dx * s + rr, y + dy * s + rr), fill=rgba(colour))
    for cx, top, half, colour in HILLS:
        d.ellipse((w * (cx - half), h * top, w * (cx + half), h * (top + 0.5)), fill=rgba(colour), outline=rgba(OUTLINE), width=5)
    d.rectangle((0, horizon, w, h), fill=rgba(MEADOW))
    d.line((0, horizon, w, horizon), fill=rgba(OUTLINE), width=5)
    rnd = random.Random(24)
    for _ in range(90):
        x, y = rnd.randrange(w), rnd.randrange(horizon + 20, h)
        d.line((x, y, x + 6, y - 14), fill=rgba(MEADOW_DARK), width=4)
        d.line((x + 12, y, x + 8, y - 12), fill=rgba(MEADOW_DARK), width=4)
    for _ in range(26):
        x, y = rnd.randrange(w), rnd.randrange(horizon + 30, h)
        c = rnd.choice(((255, 120, 150), (255, 230, 90), (255, 255, 255)))
        d.ellipse((x - 9, y - 9, x + 9, y + 9), fill=rgba(c), outline=rgba(OUTLINE), width=3)


def _scene_pieces(img):
    """A stack of the game's yellow pieces in the middle of the meadow."""
    d = ImageDraw.Draw(img)
    for i, (x, y) in enumerate(((560, 640), (660, 640), (610, 572))):
        d.rounded_rectangle((x, y, x + 92, y + 70), radius=18, fill=rgba((250, 206, 70)), outline=rgba(OUTLINE), width=5)
        d.line((x + 16, y + 14, x + 60, y + 14), fill=rgba((255, 244, 180)), width=6)
        for ex in (x + 26, x + 64):
            d.rounded_rectangle((ex - 4, y + 26, ex + 4, y + 44), radius=4, fill=rgba(EYE))


def share_photo(line_art):
    """A photo of the cast gathered on a meadow, drawn in code. The line-art variant is the same
    picture reduced to its outlines, as ink on paper."""
    img = Image.new("RGBA", SHARE_SIZE, (0, 0, 0, 255))
    _scene_backdrop(img)
    _scene_pieces(img)
    for cid, cx, foot, height in SHARE_CAST:
        portrait = cast_portrait(cid)
        width = portrait.width * height // portrait.height
        small = portrait.resize((width, height), Image.LANCZOS)
        img.alpha_composite(small, (cx - width // 2, foot - height))
    img = img.convert("RGB")
    if line_art:
        ink = Image.new("RGB", SHARE_SIZE, OUTLINE)
        distance = ImageChops.difference(img, ink).convert("L")
        mask = distance.point(lambda v: 255 if v < 48 else 0)
        paper = Image.new("RGB", SHARE_SIZE, (252, 250, 244))
        paper.paste((46, 42, 56), mask=mask)
        img = paper
    return img
