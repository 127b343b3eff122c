#!/usr/bin/env python3
"""Draws the plug-in's stored pictures, builds its pixel typeface and writes the game's glyph
tables, reproducibly: the same inputs always give the same bytes.

    make_assets.py --out DIR --list resource_files.txt --story DIR --strings ui_text.tsv
                   --glyph-header H --glyph-source CPP --mplus PCF --galmuri BDF
                   --efont-ideographs PCF --efont-full PCF --efont-half PCF
                   --galmuri-licence LICENSE.txt --mplus-copyright FILE --efont-copyright FILE
                   --efont-baekmuk README.baekmuk
                   [--sheets DIR] [--story-sheets DIR]

Pictures are drawn in code (sprites.py, pictures.py) or from the pattern files of assets/art/;
no input image is read. The typeface BestTen-DOT.otf and the glyph tables hold the same 10 x 13
glyphs (pixel_type.py): the Latin ones drawn in assets/font/, the others from bitmap fonts
(pixel_type.py names them), and the Chinese and Korean tables cover the characters the game's texts use
(game_texts.py), so they follow the texts. With --sheets, contact sheets for review are written
there too, and with --story-sheets the story's contact sheets (story_sheets.py). The typeface
carries its licence and every glyph source's notice in its name table, read from the licence
files named (font_notices.py).
"""

import argparse
import logging
import os
import sys

import bdf_font
import font_notices
import pcf_font
import pixel_type
import game_texts
from pictures import cast_portrait, device_skin, logo, share_photo
from sprites import (CAST, POS_BODY, chaser, crown, dust, heroine, map_piece, medal, pos_flip, pos_sprite,
                     small_mark, sprout, star, tutorial_bubble, cast_sprite, king_sprite)
from art_common import save_gif, save_png, ASSET_DIR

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
        "pos_king_ground": lambda: king_sprite("ground"),
        "pos_king_air": lambda: king_sprite("air"),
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
        "poschibi_white": lambda: small_mark((255, 255, 255), white=True),
        "poschibi_t2": lambda: small_mark((255, 170, 80), 2),
        "poschibi_t3": lambda: small_mark((255, 110, 120), 3),
        "bimsy_logo_clean": lambda: logo((138, 55), 5, 4, 2),
        "bimsy_logo_orig": lambda: logo((1200, 490), 44, 32, 16),
        "share_color": lambda: share_photo(False),
        "share_line": lambda: share_photo(True),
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



def typeface_glyphs(source, texts):
    """The glyphs of BestTenDOT: all the bitmap sources hold (ideographs only from the common
    Japanese, Chinese and Korean character sets) and every character of the texts."""
    def main_plane(cp):
        for codec in ("euc_jp", "gb2312", "euc_kr"):
            try:
                if len(chr(cp).encode(codec)) == 2:
                    return True
            except UnicodeEncodeError:
                pass
        return False

    cps = set(source.latin) | set(source.accented) | set(source.half_width)
    cps |= {cp for cp in set(source.japanese) | set(source.full_width)
            if not pixel_type.is_ideograph(cp) or main_plane(cp)}
    for chars in texts.values():
        cps |= chars
    glyphs = {}
    for cp in sorted(cps):
        g = source.get(cp)
        if g is not None:
            glyphs[cp] = g
    for lang, chars in sorted(texts.items()):
        lacking = "".join(chr(cp) for cp in sorted(chars) if cp not in glyphs)
        if lacking:
            # The build goes on; the glyph coverage test names them too.
            print("make_assets: no glyph for these %s characters: %s" % (lang, lacking), file=sys.stderr)
    return glyphs


def glyph_source(args):
    latin = pixel_type.load_glyph_patterns(os.path.join(ASSET_DIR, "font", "glyphs_latin.txt"))
    marks = pixel_type.load_marks(os.path.join(ASSET_DIR, "font", "accents.txt"))
    accented = pixel_type.compose_accented(latin, marks, range(0xC0, 0x180))
    japanese = pixel_type.jis_to_unicode(pcf_font.read_pcf(args.mplus)[1])
    chinese = {cp: g for cp, g in pcf_font.read_pcf(args.efont_ideographs)[1].items() if pixel_type.is_ideograph(cp)}
    korean = bdf_font.read_bdf(args.galmuri)
    full = pcf_font.read_pcf(args.efont_full)[1]
    half = pcf_font.read_pcf(args.efont_half)[1]
    drawn_ideographs = pixel_type.load_glyph_patterns(os.path.join(ASSET_DIR, "font", "glyphs_han.txt"))
    return pixel_type.GlyphSource(latin, accented, japanese, chinese, korean, full, half, drawn_ideographs)


# The CFF table's notice is plain ASCII; the name table carries the full copyright and licence.
TYPEFACE_NOTICE = ("BestTenDOT for DRAVIK MORVA ENCORE, under the SIL Open Font License 1.1: glyphs of Galmuri, "
                   "M+ BITMAP FONTS and the /efont/ Unicode fonts (with Baekmuk Gulim by Hwan Design Inc.), and glyphs drawn for it. "
                   "The copyright and licence fields of its name table hold every notice.")


def write_picture(img, kind, path):
    if kind == "gif":
        save_gif(img, path)
    elif kind == "gif-keyed":
        save_gif(img, path, background=(255, 255, 255))
    elif kind == "png":
        save_png(img, path)
    elif kind == "jpg":
        img.convert("RGB").save(path, format="JPEG", quality=88, optimize=True, progressive=False)
    else:
        sys.exit("make_assets: unknown format for %s" % path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for option in ("--out", "--list", "--story", "--strings", "--glyph-header", "--glyph-source", "--mplus",
                   "--galmuri", "--efont-ideographs", "--efont-full", "--efont-half", "--galmuri-licence",
                   "--mplus-copyright", "--efont-copyright", "--efont-baekmuk"):
        parser.add_argument(option, required=True)
    parser.add_argument("--sheets")
    parser.add_argument("--story-sheets")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    for path in (args.glyph_header, args.glyph_source):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    names = [l.strip() for l in open(args.list, encoding="utf-8") if l.strip()]

    texts = game_texts.characters_by_language(args.story, args.strings)
    source = glyph_source(args)
    tables = pixel_type.build_tables(source, texts)
    pixel_type.write_cpp(tables, args.glyph_header, args.glyph_source)

    pictures = {}
    fallback = typeface_glyphs(source, texts)
    for name in names:
        path = os.path.join(args.out, name)
        if name.endswith(".otf"):
            copyright_text, licence = font_notices.typeface_fields(args.galmuri_licence, args.mplus_copyright,
                                                                   args.efont_copyright, args.efont_baekmuk)
            pixel_type.build_typeface(fallback, path, TYPEFACE_NOTICE, copyright_text, licence, font_notices.OFL_URL)
        elif not name.endswith(".txt"):
            img, kind = picture_for(name)
            if img is None:
                sys.exit("make_assets: no drawing for %s" % name)
            write_picture(img, kind, path)
            pictures[name] = img

    if args.sheets:
        import contact_sheets
        contact_sheets.write_all(args.sheets, pictures, tables)
    if args.story_sheets:
        import story_sheets
        story_sheets.write_all(args.story_sheets, args.story, tables, fallback, pictures["tutorial_bubble.png"],
                               game_texts.string_rows(args.strings))


if __name__ == "__main__":
    main()
