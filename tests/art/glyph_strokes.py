"""Whether a 10 x 13 pixel glyph keeps the strokes of its character.

The measure: the character is rendered large from an outline font (Noto Sans CJK, and Noto Serif
CJK as a second opinion, in the face of the glyph's language) and thinned to a one-pixel skeleton,
the centre lines of its strokes. The skeleton is laid over the glyph and every part of it farther
than half a glyph pixel from the glyph's ink is a piece of stroke the glyph does not show. The
glyph fails when those pieces add up to two glyph pixels or more: a whole stroke two pixels long is
gone, or several strokes are broken off.

Pixel designs place strokes on the grid and set their own proportions (a narrower hand radical, a
wider box), so the skeleton is not laid rigidly: it is first moved by a smooth displacement, a 4 x
4 grid of control points each shifted by at most 1.5 pixels in steps of half a pixel, neighbours
differing by at most half a pixel, chosen to leave as little skeleton uncovered as it can. The
smoothness is what keeps the measure honest: two strokes two pixels apart cannot be squeezed onto
one, so a stroke the glyph lost stays uncovered however the skeleton is moved. Strokes that a
design merges because they lie closer than a pixel at this size are covered by the merged ink.

Where the glyph and the reference sit in the cell, and how large they are, comes from the whole
set being checked: the median ink box of the glyphs is mapped onto the median ink box of the
references, so a glyph drawn too small or off to one side is judged as such.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROWS, COLUMNS = 13, 10
RENDER_SIZE = 96                # pixels per em of the reference rendering
SUB = 8                         # samples per glyph pixel of the distance field
MARGIN = 4                      # glyph pixels of field around the cell
TOLERANCE = 0.5                 # glyph pixels between a stroke's centre line and ink
LOST_LIMIT = 2.0                # glyph pixels of uncovered centre line that fail a glyph
GRID = 4                        # control points of the displacement per axis
STEPS = (-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5)
NEIGHBOUR_LIMIT = 0.5

# Face index of each language in Noto's CJK collections.
FACES = {"ja": 0, "ko": 1, "zh": 2}


def glyph_array(rows):
    return np.array([[(r >> k) & 1 for k in range(COLUMNS)] for r in rows], dtype=bool)


def ink_box(a):
    ys, xs = np.nonzero(a)
    return (float(xs.min()), float(xs.max() + 1), float(ys.min()), float(ys.max() + 1))


def thin(image):
    """Zhang and Suen's thinning of a boolean image to one-pixel lines."""
    img = np.pad(image.astype(np.uint8), 1)
    changed = True
    while changed:
        changed = False
        for step in (0, 1):
            p = img
            p2, p3, p4, p5 = p[:-2, 1:-1], p[:-2, 2:], p[1:-1, 2:], p[2:, 2:]
            p6, p7, p8, p9 = p[2:, 1:-1], p[2:, :-2], p[1:-1, :-2], p[:-2, :-2]
            ring = [p2, p3, p4, p5, p6, p7, p8, p9, p2]
            neighbours = sum(x.astype(int) for x in ring[:8])
            transitions = sum(((ring[i] == 0) & (ring[i + 1] == 1)).astype(int) for i in range(8))
            if step == 0:
                side = (p2 * p4 * p6 == 0) & (p4 * p6 * p8 == 0)
            else:
                side = (p2 * p4 * p8 == 0) & (p2 * p6 * p8 == 0)
            remove = (p[1:-1, 1:-1] == 1) & (neighbours >= 2) & (neighbours <= 6) & (transitions == 1) & side
            if remove.any():
                changed = True
                img[1:-1, 1:-1][remove] = 0
    return img[1:-1, 1:-1].astype(bool)


class Reference:
    """A character rendered from an outline font: its ink, ink box and stroke centre lines."""

    def __init__(self, font, character):
        image = Image.new("L", (RENDER_SIZE * 2, RENDER_SIZE * 2), 0)
        ImageDraw.Draw(image).text((RENDER_SIZE // 2, RENDER_SIZE // 2), character, font=font, fill=255)
        self.ink = np.array(image) >= 128
        self.empty = not self.ink.any()
        self.box = ink_box(self.ink) if not self.empty else None
        self._centre_lines = None

    @property
    def centre_lines(self):
        """(ys, xs) of the thinned strokes; thinned when first asked, since the second opinion
        is seldom needed."""
        if self._centre_lines is None:
            self._centre_lines = np.nonzero(thin(self.ink))
        return self._centre_lines


class ReferenceFonts:
    """The outline fonts the glyphs are held against, by language."""

    def __init__(self, sans_path, serif_path):
        self.paths = (sans_path, serif_path)
        self.fonts = {}

    def references(self, character, language):
        """Sans and serif renderings of the character in the language's face."""
        out = []
        for path in self.paths:
            key = (path, language)
            if key not in self.fonts:
                self.fonts[key] = ImageFont.truetype(path, RENDER_SIZE, index=FACES[language])
            out.append(Reference(self.fonts[key], character))
        return out


def median_box(boxes):
    return tuple(np.median(np.array(boxes, dtype=float), axis=0))


def _distance_field(glyph):
    """Distance in glyph pixels from each sample of the padded cell to the nearest ink square."""
    ys = (np.arange((ROWS + 2 * MARGIN) * SUB) + 0.5) / SUB - MARGIN
    xs = (np.arange((COLUMNS + 2 * MARGIN) * SUB) + 0.5) / SUB - MARGIN
    iy, ix = np.nonzero(glyph)
    if len(iy) == 0:
        return np.full((len(ys), len(xs)), np.inf)
    dy = np.maximum(0, np.maximum(iy[None, :] - ys[:, None], ys[:, None] - (iy[None, :] + 1)))
    dx = np.maximum(0, np.maximum(ix[None, :] - xs[:, None], xs[:, None] - (ix[None, :] + 1)))
    return np.sqrt((dy[:, None, :] ** 2 + dx[None, :, :] ** 2).min(axis=2))


def _bilinear_weights(u, v):
    fu = np.clip(u, 0, 1) * (GRID - 1)
    fv = np.clip(v, 0, 1) * (GRID - 1)
    iu = np.minimum(fu.astype(int), GRID - 2)
    iv = np.minimum(fv.astype(int), GRID - 2)
    au, av = fu - iu, fv - iv
    weights = np.zeros((len(u), GRID * GRID))
    points = np.arange(len(u))
    for du, wu in ((0, 1 - au), (1, au)):
        for dv, wv in ((0, 1 - av), (1, av)):
            np.add.at(weights, (points, (iv + dv) * GRID + iu + du), wu * wv)
    return weights


def _smooth(d):
    grid = d.reshape(GRID, GRID)
    return np.abs(np.diff(grid, axis=0)).max() <= NEIGHBOUR_LIMIT and np.abs(np.diff(grid, axis=1)).max() <= NEIGHBOUR_LIMIT


class Fit:
    """The skeleton laid over the glyph: each centre-line point's place in glyph pixels and
    whether ink lies within the tolerance, and the uncovered length in glyph pixels."""

    def __init__(self, x, y, covered, lost):
        self.x, self.y, self.covered, self.lost = x, y, covered, lost


def lay_over(rows, reference, glyph_frame, reference_frame):
    """The best smooth placement of the reference's centre lines over the glyph."""
    field = _distance_field(glyph_array(rows))
    gx0, gx1, gy0, gy1 = glyph_frame
    rx0, rx1, ry0, ry1 = reference_frame
    ys, xs = reference.centre_lines
    u = (xs + 0.5 - rx0) / (rx1 - rx0)
    v = (ys + 0.5 - ry0) / (ry1 - ry0)
    base_x = gx0 + u * (gx1 - gx0)
    base_y = gy0 + v * (gy1 - gy0)
    weights = _bilinear_weights(u, v)
    height, width = field.shape

    def place(dx, dy):
        x = base_x + weights @ dx
        y = base_y + weights @ dy
        fx = np.clip(((x + MARGIN) * SUB).astype(int), 0, width - 1)
        fy = np.clip(((y + MARGIN) * SUB).astype(int), 0, height - 1)
        return x, y, field[fy, fx] <= TOLERANCE

    def uncovered(dx, dy):
        return int((~place(dx, dy)[2]).sum())

    dx, dy = np.zeros(GRID * GRID), np.zeros(GRID * GRID)
    best = uncovered(dx, dy)
    for sx in STEPS:
        for sy in STEPS:
            score = uncovered(np.full(GRID * GRID, sx), np.full(GRID * GRID, sy))
            if score < best:
                best = score
                dx[:], dy[:] = sx, sy
    for _ in range(4):
        improved = False
        for d in (dx, dy):
            for i in range(GRID * GRID):
                keep = d[i]
                for s in STEPS:
                    if s == keep:
                        continue
                    d[i] = s
                    if not _smooth(d):
                        continue
                    score = uncovered(dx, dy)
                    if score < best:
                        best, keep, improved = score, s, True
                d[i] = keep
        if not improved:
            break
    x, y, covered = place(dx, dy)
    step = ((gx1 - gx0) / (rx1 - rx0) + (gy1 - gy0) / (ry1 - ry0)) / 2
    return Fit(x, y, covered, float((~covered).sum() * step))


class Verdict:
    def __init__(self, lost, fit, reference):
        self.lost, self.fit, self.reference = lost, fit, reference

    @property
    def keeps_strokes(self):
        return self.lost < LOST_LIMIT


def judge(rows, references, glyph_frame, reference_frames):
    """The verdict against the reference that the glyph matches best (sans, then serif)."""
    best = None
    for reference, frame in zip(references, reference_frames):
        if reference.empty:
            continue
        if not any(rows):
            return Verdict(float("inf"), None, reference)
        fit = lay_over(rows, reference, glyph_frame, frame)
        if best is None or fit.lost < best.lost:
            best = Verdict(fit.lost, fit, reference)
        if best.keeps_strokes:
            break
    return best
