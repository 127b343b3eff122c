"""The game's 10 x 13 pixel glyphs: the glyph tables compiled into the game and the BestTenDOT
typeface its glyph fallback rasterises.

A glyph is an advance in font pixels and 13 rows of 10 columns (bit k of a row is column k from
the left). The fallback samples the typeface's outline at (100 k + 50, 1030 - 100 j) in a
1000-unit em, so row j of a glyph covers y 1000 - 100 j .. 1100 - 100 j and column k covers
x 100 k .. 100 k + 100: the typeface holds the very pixels of the tables, and a bitmap font's
pixel y rows above its baseline lands on row 10 - y.

Sources: the Latin glyphs and marks drawn in assets/font/, and for everything else bitmap
fonts: Debian's xfonts-mplus (M+ j10r: kana and kanji), the npm package galmuri (Galmuri9: the
Hangul syllables) and xfonts-efont-unicode (f12: the Chinese ideographs, fitted to ten columns;
f10: signs of the Chinese and Korean tables; h10: other alphabets). efont's 10-pixel hanzi and
hangul lose strokes, so f10 gives no letter.
"""

import unicodedata

ROWS = 13
COLUMNS = 10

# The common table's code points, and the extra signs of the Chinese and Korean tables.
COMMON_RANGES = [(0x20, 0x7E), (0x2026, 0x2026), (0x266A, 0x266A), (0x3000, 0x3002), (0x300C, 0x300D),
                 (0x301C, 0x301C), (0x3041, 0x3094), (0x30A1, 0x30FC)]
COMMON_SINGLES = [0x540D, 0x5834, 0x59EB, 0x6551, 0x697D, 0x767B, 0x79C1, 0x8179, 0x9762, 0x9B3C,
                  0xFF01, 0xFF08, 0xFF09, 0xFF1F]
ZH_SIGNS = [0x2014, 0x201C, 0x201D, 0x2026, 0x266A, 0x3001, 0x3002, 0x300A, 0x300B, 0xFF01, 0xFF08,
            0xFF09, 0xFF0C, 0xFF1A, 0xFF1F]
KO_SIGNS = [0x2026, 0x266A, 0x300E, 0x300F, 0xFF08, 0xFF09]
ES_SIGNS = [0xA1, 0xBF]


def common_codepoints():
    cps = set(COMMON_SINGLES)
    for lo, hi in COMMON_RANGES:
        cps.update(range(lo, hi + 1))
    return sorted(cps)


def is_ideograph(cp):
    return 0x3400 <= cp <= 0x4DBF or 0x4E00 <= cp <= 0x9FFF or 0xF900 <= cp <= 0xFAFF or 0x20000 <= cp <= 0x3FFFF


def is_hangul_syllable(cp):
    return 0xAC00 <= cp <= 0xD7A3


# ---------------------------------------------------------------------------------------------
# Pattern files

def _blocks(path):
    """Yields (header tokens, rows) of each block of a pattern file."""
    header, rows = None, []
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if line.startswith("#") and header is None:
            continue
        if not line.strip():
            if header is not None:
                yield header, rows
            header, rows = None, []
        elif header is None:
            header = line.split()
        else:
            rows.append(line.strip())
    if header is not None:
        yield header, rows


def _bits(row):
    return sum(1 << k for k, c in enumerate(row) if c == "#")


def load_glyph_patterns(path):
    """{code point: (advance, 13 rows)} of a glyph pattern file."""
    glyphs = {}
    for header, rows in _blocks(path):
        cp = int(header[0][2:], 16)
        advance = int(header[2])
        first = int(header[3]) if len(header) > 3 else 0
        if first + len(rows) > ROWS or any(len(r) > COLUMNS for r in rows):
            raise ValueError("%s: U+%04X leaves the 10 x 13 cell" % (path, cp))
        bitmap = [0] * ROWS
        for i, row in enumerate(rows):
            bitmap[first + i] = _bits(row)
        glyphs[cp] = (advance, tuple(bitmap))
    return glyphs


def load_marks(path):
    """{combining code point: list of row bit masks, width} of the accent file."""
    return {int(h[0][2:], 16): ([_bits(r) for r in rows], max(len(r) for r in rows))
            for h, rows in _blocks(path)}


def _ink_columns(bitmap):
    mask = 0
    for row in bitmap:
        mask |= row
    cols = [k for k in range(COLUMNS) if mask >> k & 1]
    return (cols[0], cols[-1]) if cols else (0, 0)


def compose_accented(latin, marks, codepoints):
    """Letters of Latin-1 and Latin Extended-A made of a drawn Latin letter and one mark set
    one clear row above its ink (the dot of i and j removed first)."""
    out = {}
    for cp in codepoints:
        parts = unicodedata.decomposition(chr(cp)).split()
        if len(parts) != 2 or parts[0].startswith("<"):
            continue
        base, mark = int(parts[0], 16), int(parts[1], 16)
        if base not in latin or mark not in marks:
            continue
        advance, bitmap = latin[base]
        bitmap = list(bitmap)
        if base in (0x69, 0x6A):
            bitmap[4] = bitmap[5] = 0
        top = next(r for r in range(ROWS) if bitmap[r])
        rows, width = marks[mark]
        first = top - 1 - len(rows)
        if first < 0:
            continue
        lo, hi = _ink_columns(bitmap)
        x = max(0, min(COLUMNS - width, (lo + hi + 1 - width) // 2))
        for i, bits in enumerate(rows):
            bitmap[first + i] |= bits << x
        out[cp] = (advance, tuple(bitmap))
    return out


# ---------------------------------------------------------------------------------------------
# Bitmap and outline sources

def from_bitmap_font(glyph):
    """The 13 rows of a bitmap-font glyph placed by the sampling rule (its baseline under row
    10), or None when ink would fall outside the cell."""
    bitmap = [0] * ROWS
    for x, y in glyph.pixels():
        j = 10 - y
        if not (0 <= j < ROWS and 0 <= x < COLUMNS):
            return None
        bitmap[j] |= 1 << x
    return tuple(bitmap)


def _runs(bits):
    return bin(bits ^ (bits << 1)).count("1") // 2


def _merge_columns(rows, c):
    """rows with columns c and c + 1 merged into one (their ink united)."""
    low = (1 << c) - 1
    return [(r & low) | ((((r >> c) | (r >> (c + 1))) & 1) << c) | ((r >> (c + 2)) << (c + 1)) for r in rows]


def fit_columns(rows, width, target):
    """Narrows a bitmap of width columns to target columns by uniting neighbouring columns, one
    pair at a time. Each step takes the pair that costs least: first the strokes it would join
    (a one-pixel gap closing across a row, or down a column), then the pixels that move (rows
    where only one of the two is inked: a slanted stroke made steeper), then the pair nearest the
    middle. Uniting two columns that the same strokes cross loses nothing."""
    rows = list(rows)
    while width > target:
        best = None
        for c in range(width - 1):
            merged = _merge_columns(rows, c)
            joined = sum(_runs(a) - _runs(b) for a, b in zip(rows, merged))
            left = [r >> c & 1 for r in rows]
            right = [r >> (c + 1) & 1 for r in rows]
            column = lambda bits: sum(1 for i, b in enumerate(bits) if b and (i == 0 or not bits[i - 1]))
            united = [a | b for a, b in zip(left, right)]
            joined += max(column(left), column(right)) - column(united)
            moved = sum(a != b for a, b in zip(left, right))
            key = (joined, moved, abs(2 * c + 1 - (width - 1)))
            if best is None or key < best[0]:
                best = (key, merged)
        rows = best[1]
        width -= 1
    return rows


def from_wide_bitmap_font(glyph, top):
    """A glyph of a font wider than the cell: its row y above the baseline placed on row top - y,
    the columns of its ink fitted to ten when they are more, else kept where the design puts them
    (its cell two columns wider, centred on ours). None when it has no ink or ink lies above or
    below the cell."""
    pixels = list(glyph.pixels())
    if not pixels:
        return None
    lo = min(x for x, _ in pixels)
    width = max(x for x, _ in pixels) - lo + 1
    bitmap = [0] * ROWS
    for x, y in pixels:
        j = top - y
        if not 0 <= j < ROWS:
            return None
        bitmap[j] |= 1 << (x - lo)
    if width > COLUMNS:
        return tuple(fit_columns(bitmap, width, COLUMNS))
    shift = max(0, min(COLUMNS - width, lo - 1))
    return tuple(r << shift for r in bitmap)


def jis_to_unicode(glyphs):
    """Re-keys a JIS X 0208 bitmap font by Unicode code point."""
    out = {}
    for code, g in glyphs.items():
        try:
            ch = bytes(((code >> 8) | 0x80, (code & 0xFF) | 0x80)).decode("euc_jp")
        except UnicodeDecodeError:
            continue
        if len(ch) == 1:
            out[ord(ch)] = g
    return out


# efont's 12-pixel ideographs ink rows 9 down to -2 of the baseline: they fill rows 0..11, so
# their feet stand on row 11 as the kana's and Hangul's do.
IDEOGRAPH_TOP = 9


class GlyphSource:
    """Every glyph the game's font can have, by code point: the drawn Latin glyphs, the composed
    accented letters, then the bitmap fonts. A Chinese ideograph comes from efont's 12-pixel font
    (Chinese forms), or from the few drawn in assets/font/ where efont's loses a stroke, for the
    Chinese table and wherever M+ (Japanese forms) lacks it; a Hangul syllable from Galmuri;
    signs of the Chinese and Korean tables from efont full-width; other alphabets from efont
    half-width."""

    def __init__(self, latin, accented, japanese, chinese, korean, full_width, half_width, drawn_ideographs=None):
        self.latin, self.accented = latin, accented
        self.japanese, self.chinese, self.korean = japanese, chinese, korean
        self.full_width, self.half_width = full_width, half_width
        self.drawn_ideographs = drawn_ideographs or {}

    def _chinese(self, cp):
        if cp in self.drawn_ideographs:
            return self.drawn_ideographs[cp]
        g = self.chinese.get(cp)
        bitmap = from_wide_bitmap_font(g, IDEOGRAPH_TOP) if g is not None else None
        return (COLUMNS, bitmap) if bitmap is not None else None

    def get(self, cp, chinese_or_korean=False):
        for table in (self.latin, self.accented):
            if cp in table:
                return table[cp]
        if is_ideograph(cp) and chinese_or_korean:
            return self._chinese(cp)
        if is_hangul_syllable(cp):
            fonts = (self.korean,)
        elif chinese_or_korean:
            fonts = (self.full_width, self.japanese, self.half_width)
        elif cp < 0x2000:
            fonts = (self.half_width, self.japanese, self.full_width)
        elif is_ideograph(cp):
            fonts = (self.japanese,)
        else:
            fonts = (self.japanese, self.full_width, self.half_width)
        for font in fonts:
            g = font.get(cp)
            if g is not None:
                bitmap = from_bitmap_font(g)
                if bitmap is not None:
                    return g.advance, bitmap
        return self._chinese(cp) if is_ideograph(cp) else None


# ---------------------------------------------------------------------------------------------
# The glyph tables

def table_advance(cp, advance):
    """The advance rule of the tables: the drawn Latin glyphs keep theirs, all others 10, the
    Korean corner brackets 5."""
    if cp < 0x80 or cp in ES_SIGNS:
        return advance
    if cp in (0x300E, 0x300F):
        return 5
    return 10


def build_tables(source, texts):
    """The four tables as sorted lists of (code point, advance, rows). texts maps a language
    code to the set of characters of its game texts."""
    def table(cps, chinese_or_korean=False):
        out = []
        for cp in sorted(set(cps)):
            g = source.get(cp, chinese_or_korean)
            if g is None:
                raise ValueError("no glyph for U+%04X" % cp)
            out.append((cp, table_advance(cp, g[0]), g[1]))
        return out

    zh = [cp for cp in texts.get("zh", ()) if is_ideograph(cp)] + ZH_SIGNS
    ko = [cp for cp in texts.get("ko", ()) if is_hangul_syllable(cp)] + KO_SIGNS
    return {
        "Common": table(common_codepoints()),
        "Zh": table(zh, True),
        "Ko": table(ko, True),
        "Es": table(ES_SIGNS),
    }


HEADER = """#pragma once

// Generated by tools/assets/make_assets.py from the game's texts and glyph sources: do not edit.
// The 10 x 13 glyph tables of the game's pixel font, each sorted by code point without
// duplicates. A glyph's rows run from the top; bit k (1 << k) of a row inks column k from the
// left (bits 0 to 9 only). The advance counts font pixels, spacing included.

#include <array>
#include <cstddef>
#include <cstdint>

namespace morva::glyphs
{
struct Glyph
{
    std::uint32_t codePoint;
    std::uint32_t advance;
    std::uint16_t rows[13];
};

%(sizes)s
%(externs)s
} // namespace morva::glyphs
"""


def write_cpp(tables, header_path, source_path):
    names = ["Common", "Zh", "Ko", "Es"]
    sizes = "\n".join("inline constexpr std::size_t glyphTable%sSize = %d;" % (n, len(tables[n])) for n in names)
    externs = "\n".join("extern const std::array<Glyph, glyphTable%sSize> glyphTable%s;" % (n, n) for n in names)
    header = HEADER % {"sizes": sizes, "externs": externs}

    lines = ["// Generated by tools/assets/make_assets.py: do not edit.", "",
             '#include "BimsyGlyphTables.h"', "", "namespace morva::glyphs", "{"]
    for n in names:
        lines.append("const std::array<Glyph, glyphTable%sSize> glyphTable%s {{" % (n, n))
        for cp, advance, rows in tables[n]:
            lines.append("    { 0x%04x, %d, { %s } }," % (cp, advance, ", ".join("0x%03x" % r for r in rows)))
        lines.append("}};")
        lines.append("")
    lines.append("} // namespace morva::glyphs")
    _write_if_changed(header_path, header)
    _write_if_changed(source_path, "\n".join(lines) + "\n")


def _write_if_changed(path, text):
    # An unchanged table keeps its time stamp, so the game code that includes it is not rebuilt.
    try:
        if open(path, encoding="utf-8").read() == text:
            return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


# ---------------------------------------------------------------------------------------------
# The BestTenDOT typeface

def _rectangles(bitmap):
    """Covers the inked pixels with rectangles (row runs merged downwards), in font units:
    (x0, y0, x1, y1) with y upwards."""
    open_runs = {}
    rects = []
    for j in range(ROWS + 1):
        bits = bitmap[j] if j < ROWS else 0
        runs = set()
        k = 0
        while k < COLUMNS:
            if bits >> k & 1:
                start = k
                while k < COLUMNS and bits >> k & 1:
                    k += 1
                runs.add((start, k))
            else:
                k += 1
        for run in list(open_runs):
            if run not in runs:
                rects.append((run, open_runs.pop(run), j))
        for run in runs:
            open_runs.setdefault(run, j)
    out = []
    for (x0, x1), top, bottom in rects:
        out.append((100 * x0, 1100 - 100 * bottom, 100 * x1, 1100 - 100 * top))
    return sorted(out, key=lambda r: (r[1], r[0]))


def _charstring(advance, bitmap):
    from fontTools.misc.psCharStrings import T2CharString

    program = [advance * 100]
    x = y = 0
    for x0, y0, x1, y1 in _rectangles(bitmap):
        program += [x0 - x, y0 - y, "rmoveto", x1 - x0, y1 - y0, x0 - x1, "hlineto"]
        x, y = x0, y1
    program.append("endchar")
    return T2CharString(program=program)


def build_typeface(glyphs, out_path, notice, copyright_text, licence, licence_url):
    """Writes an OpenType (CFF) font holding every glyph of glyphs {code point: (advance,
    rows)} as square 100-unit pixels in a 1000-unit em, with the short notice in its CFF table
    and the copyright, licence and licence address in its name table."""
    from fontTools.fontBuilder import FontBuilder

    order = [".notdef"] + ["uni%04X" % cp if cp <= 0xFFFF else "u%05X" % cp for cp in sorted(glyphs)]
    cmap = {cp: name for cp, name in zip(sorted(glyphs), order[1:])}
    box = tuple([0] * ROWS)
    strings = {".notdef": _charstring(5, (0, 0, 0, 0x0F, 0x09, 0x09, 0x09, 0x09, 0x09, 0x09, 0x0F, 0, 0))}
    metrics = {".notdef": (500, 0)}
    for cp, name in cmap.items():
        advance, bitmap = glyphs[cp]
        strings[name] = _charstring(advance, bitmap or box)
        metrics[name] = (advance * 100, 0)

    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupCFF("BestTenDOT", {"FullName": "BestTenDOT", "FamilyName": "BestTenDOT", "Notice": notice},
                strings, {"defaultWidthX": 0, "nominalWidthX": 0})
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=1100, descent=-200)
    fb.setupNameTable({"familyName": "BestTenDOT", "styleName": "Regular", "uniqueFontIdentifier": "BestTenDOT-Regular-1.0",
                       "fullName": "BestTenDOT", "psName": "BestTenDOT", "version": "Version 1.0",
                       "copyright": copyright_text, "licenseDescription": licence, "licenseInfoURL": licence_url})
    fb.setupOS2(sTypoAscender=1100, sTypoDescender=-200, sTypoLineGap=0, usWinAscent=1100, usWinDescent=200,
                achVendID="DRVK")
    fb.setupPost()
    fb.font["head"].created = fb.font["head"].modified = 3786825600  # fixed, so the bytes repeat
    fb.save(out_path)
