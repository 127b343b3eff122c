#!/usr/bin/env python3
"""Holds every Chinese, Japanese and Korean letter the game draws against a reference rendering
of the same character (glyph_strokes.py has the measure) and fails when a glyph has lost strokes.

    check_glyph_strokes.py --tables BimsyGlyphTables.cpp --typeface BestTen-DOT.otf
                           --story DIR --strings ui_text.tsv --heroine-lines heroine_lines.tsv
                           --tools tools/assets --sans NotoSansCJK.ttc --serif NotoSerifCJK.ttc
                           [--sheets DIR]

A language's letters are the ideographs, kana and Hangul syllables of its game texts; each is
judged as the game finds it: the language's own table, then the common table, then the typeface
its fallback rasterises. The heroine's fixed lines (the stage code panel, the code entry) are
shown in Japanese in every language and drawn from the built-in glyphs alone (the common table,
then the typeface); their letters are judged so, as Japanese. With --sheets, a contact sheet per
language shows every glyph of the texts beside its reference (letters that fail on red), and
one more the fixed lines' glyphs, for review.
"""

import argparse
import os
import re
import sys

from PIL import Image, ImageDraw, ImageFont

import glyph_strokes as strokes

LANGUAGE_TABLES = {"zh": "Zh", "ja": None, "ko": "Ko"}


def read_tables(path):
    """{table name: {code point: 13 rows}} of the generated glyph table source."""
    tables, current = {}, None
    for line in open(path, encoding="utf-8"):
        m = re.match(r"const std::array<Glyph, glyphTable(\w+)Size> glyphTable\w+ \{\{", line)
        if m:
            current = tables.setdefault(m.group(1), {})
            continue
        m = re.match(r"\s+\{ 0x([0-9a-f]+), \d+, \{ (.*) \} \},", line)
        if m and current is not None:
            current[int(m.group(1), 16)] = [int(v, 16) for v in m.group(2).split(", ")]
    return tables


class Typeface:
    """The glyph fallback's rule over the stored typeface: font pixel (row j, column k) is inked
    when (100 k + 50, 1030 - 100 j) lies inside the outline."""

    def __init__(self, path):
        from fontTools.ttLib import TTFont
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()

    def rows(self, cp):
        from fontTools.pens.pointInsidePen import PointInsidePen
        name = self.cmap.get(cp)
        if name is None:
            return None
        out = []
        for j in range(strokes.ROWS):
            bits = 0
            for k in range(strokes.COLUMNS):
                pen = PointInsidePen(self.glyphs, (100 * k + 50, 1030 - 100 * j))
                self.glyphs[name].draw(pen)
                if pen.getResult():
                    bits |= 1 << k
            out.append(bits)
        return out


def read_fixed_lines(path):
    """The texts of the heroine's fixed lines (row, tab, text; "#" lines are comments)."""
    lines = []
    for line in open(path, encoding="utf-8").read().splitlines():
        if line and not line.startswith("#"):
            lines.append(line.split("\t", 1)[1])
    return lines


def is_letter(cp):
    return (0x3400 <= cp <= 0x9FFF or 0xF900 <= cp <= 0xFAFF or 0x3041 <= cp <= 0x3096
            or 0x30A1 <= cp <= 0x30FA or 0xAC00 <= cp <= 0xD7A3)


def game_glyph(cp, language, tables, typeface, built_in_only=False):
    own = None if built_in_only else LANGUAGE_TABLES[language]
    for table in ([tables[own]] if own else []) + [tables["Common"]]:
        if cp in table:
            return table[cp]
    return typeface.rows(cp)


TILE_W, TILE_H, PER_ROW = 84, 62, 16


def contact_sheet(language, entries, path):
    """entries: [(code point, rows, verdict or None, reference ink or None)]."""
    label_font = ImageFont.load_default()
    lines = (len(entries) + PER_ROW - 1) // PER_ROW
    sheet = Image.new("RGB", (PER_ROW * TILE_W, 20 + lines * TILE_H), (255, 255, 255))
    draw = ImageDraw.Draw(sheet)
    failing = sum(1 for e in entries if e[2] is not None and not e[2].keeps_strokes)
    draw.text((4, 4), "%s: %d glyphs the game draws, %d letters judged, %d lose strokes (glyph x3 | reference)"
              % (language, len(entries), sum(1 for e in entries if e[2] is not None), failing), fill=(0, 0, 0),
              font=label_font)
    for i, (cp, rows, verdict, reference) in enumerate(entries):
        x0, y0 = (i % PER_ROW) * TILE_W, 20 + (i // PER_ROW) * TILE_H
        bad = verdict is not None and not verdict.keeps_strokes
        draw.rectangle([x0, y0, x0 + TILE_W - 2, y0 + TILE_H - 2], fill=(255, 200, 200) if bad else (244, 244, 244))
        for j, bits in enumerate(rows or []):
            for k in range(strokes.COLUMNS):
                if bits >> k & 1:
                    draw.rectangle([x0 + 3 + 3 * k, y0 + 3 + 3 * j, x0 + 5 + 3 * k, y0 + 5 + 3 * j], fill=(0, 0, 0))
        if reference is not None:
            small = Image.fromarray((255 - 255 * reference.astype("uint8"))).resize((39, 39), Image.BILINEAR)
            sheet.paste(small, (x0 + 40, y0 + 3))
        label = "%04X" % cp + ("" if verdict is None else " %.1f" % verdict.lost)
        draw.text((x0 + 3, y0 + 46), label, fill=(160, 0, 0) if bad else (60, 60, 60), font=label_font)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    sheet.save(path, format="PNG", optimize=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for option in ("--tables", "--typeface", "--story", "--strings", "--heroine-lines", "--tools", "--sans", "--serif"):
        parser.add_argument(option, required=True)
    parser.add_argument("--sheets")
    args = parser.parse_args()

    sys.path.insert(0, args.tools)
    import game_texts

    tables = read_tables(args.tables)
    typeface = Typeface(args.typeface)
    texts = game_texts.characters_by_language(args.story, args.strings)
    fonts = strokes.ReferenceFonts(args.sans, args.serif)

    failures = {}
    fixed_lines = read_fixed_lines(args.heroine_lines)
    groups = [(language, language, sorted(cp for cp in texts[language] if cp >= 0x80), False)
              for language in ("zh", "ja", "ko")]
    groups.append(("fixed lines", "ja", sorted({ord(c) for line in fixed_lines for c in line if ord(c) >= 0x80}), True))
    for name, language, shown, built_in_only in groups:
        glyphs = {cp: game_glyph(cp, language, tables, typeface, built_in_only) for cp in shown}
        letters = [cp for cp in shown if is_letter(cp) and glyphs[cp] is not None]
        missing = [cp for cp in shown if is_letter(cp) and glyphs[cp] is None]
        references = {cp: fonts.references(chr(cp), language) for cp in letters}
        inked = [cp for cp in letters if any(glyphs[cp]) and not references[cp][0].empty]
        glyph_frame = strokes.median_box([strokes.ink_box(strokes.glyph_array(glyphs[cp])) for cp in inked])
        reference_frames = [strokes.median_box([references[cp][i].box for cp in inked if not references[cp][i].empty])
                            for i in range(2)]
        verdicts = {cp: strokes.judge(glyphs[cp], references[cp], glyph_frame, reference_frames) for cp in letters}
        bad = [cp for cp in letters if verdicts[cp] is None or not verdicts[cp].keeps_strokes] + missing
        failures[name] = bad
        worst = sorted(letters, key=lambda cp: -(verdicts[cp].lost if verdicts[cp] else 99))[:5]
        print("[%s] %d letters judged; %d lose strokes; largest uncovered stroke length: %s"
              % (name, len(letters), len(bad),
                 ", ".join("%s %.2f" % (chr(cp), verdicts[cp].lost) for cp in worst if verdicts[cp])))
        if args.sheets:
            entries = [(cp, glyphs[cp], verdicts.get(cp), references[cp][0].ink if cp in references else None)
                       for cp in shown]
            contact_sheet(name, entries, os.path.join(args.sheets, "glyphs_%s.png" % name.replace(" ", "_")))
    for line in fixed_lines:
        print("[fixed lines] %s" % line)

    lost = {lang: cps for lang, cps in failures.items() if cps}
    for language, cps in lost.items():
        print("[%s] glyphs that lose strokes (%d): %s" % (language, len(cps), "".join(chr(cp) for cp in cps)))
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
