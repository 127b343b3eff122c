"""Reads the glyph bitmaps of an X11 PCF bitmap font (optionally gzip-compressed)."""

import gzip
import struct

_PROPERTIES, _METRICS, _BITMAPS, _ENCODINGS = 1, 4, 8, 32


class BitmapGlyph:
    """One glyph: its ink box against the pen position and baseline, and its rows from the top.
    Bit x of a row is the pixel x columns right of the box's left edge."""

    __slots__ = ("left", "width", "advance", "ascent", "descent", "rows")

    def __init__(self, left, width, advance, ascent, descent, rows):
        self.left, self.width, self.advance = left, width, advance
        self.ascent, self.descent, self.rows = ascent, descent, rows

    def pixels(self):
        """Yields (x, y) of every inked pixel, x from the pen position, y upwards from the
        baseline (the bottom pixel row above the baseline is y = 0)."""
        for r, bits in enumerate(self.rows):
            y = self.ascent - 1 - r
            x = 0
            while bits:
                if bits & 1:
                    yield self.left + x, y
                bits >>= 1
                x += 1


def _table(data, tables, kind):
    fmt, offset = tables[kind]
    fmt, = struct.unpack_from("<i", data, offset)
    order = ">" if fmt & 4 else "<"
    return fmt, order, offset + 4


def _metrics(data, tables):
    fmt, e, p = _table(data, tables, _METRICS)
    out = []
    if fmt & 0x100:
        count, = struct.unpack_from(e + "h", data, p)
        p += 2
        for _ in range(count):
            out.append(tuple(b - 0x80 for b in data[p:p + 5]))
            p += 5
    else:
        count, = struct.unpack_from(e + "i", data, p)
        p += 4
        for _ in range(count):
            out.append(struct.unpack_from(e + "hhhhh", data, p))
            p += 12
    return out


def _properties(data, tables):
    fmt, e, p = _table(data, tables, _PROPERTIES)
    count, = struct.unpack_from(e + "i", data, p)
    p += 4
    entries = []
    for _ in range(count):
        entries.append(struct.unpack_from(e + "ibi", data, p))
        p += 9
    p += (4 - (count & 3)) & 3
    size, = struct.unpack_from(e + "i", data, p)
    strings = data[p + 4:p + 4 + size]

    def text(offset):
        return strings[offset:strings.index(b"\0", offset)].decode("latin-1")

    return {text(name): (text(value) if is_string else value) for name, is_string, value in entries}


def read_pcf(path):
    """Returns (properties, {encoded character: BitmapGlyph}). The character codes are the
    font's own (byte 1 << 8 | byte 2); CHARSET_REGISTRY in the properties names the encoding."""
    data = open(path, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:4] != b"\x01fcp":
        raise ValueError("%s is no PCF font" % path)
    count, = struct.unpack_from("<i", data, 4)
    tables = {}
    for i in range(count):
        kind, fmt, _, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
        tables[kind] = (fmt, offset)

    properties = _properties(data, tables)
    metrics = _metrics(data, tables)

    fmt, e, p = _table(data, tables, _BITMAPS)
    n, = struct.unpack_from(e + "i", data, p)
    offsets = struct.unpack_from(e + "%di" % n, data, p + 4)
    base = p + 4 + 4 * n + 16
    pad = 1 << (fmt & 3)
    msb_first = bool(fmt & 8)
    # Bytes come in scan units; a font written least significant byte first stores each unit's
    # bytes reversed.
    unit = 1 << ((fmt >> 4) & 3)
    swap = unit > 1 and not (fmt & 4)

    _, e2, q = _table(data, tables, _ENCODINGS)
    lo2, hi2, lo1, hi1, _ = struct.unpack_from(e2 + "5h", data, q)
    q += 10
    span = hi2 - lo2 + 1
    glyphs = {}
    for b1 in range(lo1, hi1 + 1):
        for b2 in range(lo2, hi2 + 1):
            index, = struct.unpack_from(e2 + "H", data, q + 2 * ((b1 - lo1) * span + b2 - lo2))
            if index == 0xFFFF:
                continue
            left, right, advance, ascent, descent = metrics[index][:5]
            width = right - left
            stride = ((width + 7) // 8 + pad - 1) // pad * pad
            start = base + offsets[index]
            rows = []
            for y in range(ascent + descent):
                line = data[start + y * stride:start + (y + 1) * stride]
                if swap:
                    line = b"".join(line[u:u + unit][::-1] for u in range(0, len(line), unit))
                bits = 0
                for x in range(width):
                    byte = line[x >> 3]
                    on = (byte >> (7 - (x & 7))) & 1 if msb_first else (byte >> (x & 7)) & 1
                    bits |= on << x
                rows.append(bits)
            glyphs[(b1 << 8) | b2] = BitmapGlyph(left, width, advance, ascent, descent, rows)
    return properties, glyphs
