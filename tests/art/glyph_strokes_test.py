#!/usr/bin/env python3
"""The stroke measure on glyphs drawn here, whole and with a stroke taken away, and the column
fitting and placing of the 12-pixel Chinese glyphs.

    glyph_strokes_test.py TOOLS_DIR NOTO_SANS NOTO_SERIF
"""

import sys
import unittest

import glyph_strokes as strokes

TOOLS, SANS, SERIF = sys.argv[1:4]
del sys.argv[1:4]
sys.path.insert(0, TOOLS)
import pixel_type  # noqa: E402


def rows_of(pattern):
    lines = [l for l in pattern.strip("\n").split("\n")]
    lines += ["." * 10] * (13 - len(lines))
    return [sum(1 << k for k, c in enumerate(line.strip()) if c == "#") for line in lines]


SUN = """
..........
..........
.#######..
.#.....#..
.#.....#..
.#.....#..
.#######..
.#.....#..
.#.....#..
.#.....#..
.#######..
"""

GATE = """
..........
..........
.#..#####.
..#.....#.
#.......#.
#.......#.
#.......#.
#.......#.
#.......#.
#.......#.
#.....###.
"""


def without(pattern, cells):
    lines = pattern.strip("\n").split("\n")
    for y, x in cells:
        lines[y] = lines[y][:x] + "." + lines[y][x + 1:]
    return "\n".join(lines)


class StrokeMeasure(unittest.TestCase):
    fonts = strokes.ReferenceFonts(SANS, SERIF)

    def verdict(self, pattern, character):
        rows = rows_of(pattern)
        refs = self.fonts.references(character, "zh")
        # One glyph alone: its own ink box is the frame, as the whole set's median would be.
        frame = strokes.ink_box(strokes.glyph_array(rows_of(SUN if character == "日" else GATE)))
        return strokes.judge(rows, refs, frame, [r.box for r in refs])

    def test_whole_glyphs_keep_their_strokes(self):
        for pattern, character in ((SUN, "日"), (GATE, "门")):
            with self.subTest(character=character):
                v = self.verdict(pattern, character)
                self.assertTrue(v.keeps_strokes, "%s: %.2f pixels of stroke uncovered" % (character, v.lost))

    def test_a_glyph_missing_one_stroke_fails(self):
        # A dot of two pixels is shorter than the limit: the measure answers for strokes.
        cases = (
            ("日 without its middle bar", without(SUN, [(6, x) for x in range(2, 7)]), "日"),
            ("门 without its left side", without(GATE, [(y, 0) for y in range(4, 11)]), "门"),
            ("日 without its right side", without(SUN, [(y, 7) for y in range(3, 10) if y != 6]), "日"),
        )
        for name, pattern, character in cases:
            with self.subTest(name):
                v = self.verdict(pattern, character)
                self.assertFalse(v.keeps_strokes, "%s: only %.2f pixels uncovered" % (name, v.lost))

    def test_an_empty_glyph_fails(self):
        self.assertFalse(self.verdict("..........", "日").keeps_strokes)


class ColumnFitting(unittest.TestCase):
    @staticmethod
    def runs(bits):
        return bin(bits ^ (bits << 1)).count("1") // 2

    def test_narrowing_keeps_strokes_apart_when_it_can(self):
        # Eleven columns, verticals at 0, 3, 6 and 9 with a bar over 3..6: two blank columns can
        # go, and no pair of neighbours may be united across a stroke's gap.
        rows = [0b01001001001, 0b01001001001, 0b00001111000, 0b01001001001]
        fitted = pixel_type.fit_columns(rows, 11, 10)
        self.assertTrue(all(r < 1 << 10 for r in fitted))
        self.assertEqual([self.runs(r) for r in fitted], [self.runs(r) for r in rows])

    def test_identical_neighbours_are_united_first(self):
        # Columns 4 and 5 carry the same ink; uniting them only shortens the bar.
        rows = [0b00000110000, 0b11111111111, 0b00000110000]
        self.assertEqual(pixel_type.fit_columns(rows, 11, 10), [0b0000010000, 0b1111111111, 0b0000010000])


class GlyphOfPixels:
    """A bitmap-font glyph given by its inked pixels (x from the pen, y up from the baseline)."""

    def __init__(self, pixels):
        self._pixels = pixels

    def pixels(self):
        return iter(self._pixels)


class WideGlyphPlacing(unittest.TestCase):
    top = pixel_type.IDEOGRAPH_TOP

    def test_rows_stand_on_row_eleven_and_columns_keep_their_design(self):
        bar = lambda xs, y: [(x, y) for x in xs]
        cases = (
            # ink in columns 1..10 of the 12-column design: one column left, nothing fitted
            ("ten columns wide", bar(range(1, 11), -2), {11: 0b1111111111}),
            # a narrow mark keeps its place in the design, one column left
            ("a narrow mark", bar(range(5, 7), 9), {0: 0b0000110000}),
            # eleven inked columns: fitted to ten, the ink stays one bar
            ("eleven columns wide", bar(range(0, 11), 4), {5: 0b1111111111}),
        )
        for what, pixels, rows in cases:
            with self.subTest(what):
                bitmap = pixel_type.from_wide_bitmap_font(GlyphOfPixels(pixels), self.top)
                self.assertEqual({j: r for j, r in enumerate(bitmap) if r}, rows)

    def test_ink_outside_the_cell_or_none_gives_no_glyph(self):
        for what, pixels in (("above row 0", [(3, 10)]), ("below row 12", [(3, -4)]), ("no ink", [])):
            with self.subTest(what):
                self.assertIsNone(pixel_type.from_wide_bitmap_font(GlyphOfPixels(pixels), self.top))


if __name__ == "__main__":
    unittest.main(verbosity=2)
