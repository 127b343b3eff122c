"""Reads the glyph bitmaps of a BDF bitmap font (the text form of X11 bitmap fonts)."""

from pcf_font import BitmapGlyph


def read_bdf(path):
    """{code point: BitmapGlyph} of a BDF font encoded in Unicode (ENCODING is the code point)."""
    glyphs = {}
    code = advance = None
    box = None
    lines = iter(open(path, encoding="utf-8", errors="replace").read().splitlines())
    for line in lines:
        key, _, value = line.partition(" ")
        if key == "STARTCHAR":
            code = advance = box = None
        elif key == "ENCODING":
            code = int(value.split()[0])
        elif key == "DWIDTH":
            advance = int(value.split()[0])
        elif key == "BBX":
            box = [int(v) for v in value.split()[:4]]
        elif key == "BITMAP":
            width, height, left, bottom = box
            rows = []
            for _ in range(height):
                hex_row = next(lines).strip()
                bits_in_row = 4 * len(hex_row)
                value_row = int(hex_row, 16) if hex_row else 0
                rows.append(sum(1 << x for x in range(width) if value_row >> (bits_in_row - 1 - x) & 1))
            if code is not None and code >= 0 and advance is not None:
                # BitmapGlyph counts ascent as the rows above the baseline, descent those below.
                glyphs[code] = BitmapGlyph(left, width, advance, bottom + height, -bottom, rows)
    return glyphs
