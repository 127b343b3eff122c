"""Contact sheets of chosen story scenes, one per language, for reviewing the texts as the game
lays them out: every page in its dialogue window (the speech-bubble picture cut into nine
slices and tinted with the window's colour), the name tag, the lines in the 10 x 13 glyph font
at scale 2 with the hanging indent of quoted pages, the answer buttons of a question, demo
captions in their green bubbles with the menu row, and the low two-line windows of gatherings,
done pages and the ending. Glyphs come from the glyph tables and, for other characters, from
the typeface the game's fallback rasterises."""

import os
import re

from PIL import Image, ImageDraw, ImageFont

from art_common import ASSET_DIR
from game_texts import LANGUAGES, SCRIPT_NAMES

SCENES = ("story10", "hint_ranking", "gather_all", "tip_king", "ending")
CAST = ("rumbo", "pidge", "mossa", "tesk", "vonny", "quib", "zarra", "kelp")
CAST_NAMES_HEADER = os.path.join(os.path.dirname(ASSET_DIR), "game", "core", "CastNames.h")


def cast_display_names(path=CAST_NAMES_HEADER):
    """{cast id: the name the game shows} read from the game's own list, so that the sheets draw
    the names the game draws."""
    text = open(path, encoding="utf-8").read()
    def strings(array):
        body = re.search(array + r"\s*\{(.*?)\};", text, re.S).group(1)
        # C string literals of UTF-8 text: escapes such as \xe3 are bytes.
        return [bytes(v, "ascii").decode("unicode_escape").encode("latin-1").decode("utf-8")
                for v in re.findall(r'"([^"]*)"', body)]
    ids, names = strings("castIds"), strings("castDisplayNames")
    if len(ids) != len(CAST) or len(names) != len(CAST):
        raise ValueError("%s: eight cast ids and eight names expected" % path)
    return dict(zip(ids, names))
WINDOW_COLOURS = {0: (0, 0, 0), 1: (0, 0x78, 0), 2: (0, 0, 0xbc), 3: (0xa8, 0, 0x20)}
INK = (0xf7, 0xf7, 0xf7)
SKY = (0x3c, 0xbc, 0xfc)
TILE_W, COLUMNS = 320, 4
SAMPLE_FRIENDS = "12,345"
LANGUAGE_TABLE = {"zh": "Zh", "ko": "Ko", "es": "Es"}


def read_script(path):
    """[(id, [(key, value), ...])] of a scene script: headers, key lines, comments skipped."""
    scenes = []
    for line in open(path, encoding="utf-8").read().splitlines():
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            scenes.append((line[1:].split("]", 1)[0].strip(), []))
        elif "=" in line and scenes:
            key, value = line.split("=", 1)
            scenes[-1][1].append((key.strip().lower(), value))
    return scenes


class GlyphFont:
    """The game's glyph lookup for one language: its own table, the common table, then the
    typeface's glyphs."""

    def __init__(self, tables, typeface_glyphs, lang):
        self.own = {cp: (adv, rows) for cp, adv, rows in tables.get(LANGUAGE_TABLE.get(lang, ""), ())}
        self.common = {cp: (adv, rows) for cp, adv, rows in tables["Common"]}
        self.fallback = typeface_glyphs

    def glyph(self, cp):
        for table in (self.own, self.common, self.fallback):
            if cp in table:
                return table[cp]
        return None

    def width(self, text, scale=2):
        total = sum(g[0] for g in map(self.glyph, map(ord, text)) if g is not None)
        return max(0, (total - 1) * scale) if total else 0

    def draw(self, px, text, x, y, colour, scale=2):
        for ch in text:
            g = self.glyph(ord(ch))
            if g is None:
                continue
            advance, rows = g
            for j, bits in enumerate(rows):
                for k in range(10):
                    if bits >> k & 1:
                        for dy in range(scale):
                            for dx in range(scale):
                                px[x + k * scale + dx, y + j * scale + dy] = colour
            x += advance * scale


def nine_slice(img, bubble, x, y, w, h, colour):
    """The bubble picture stretched over (x, y, w, h) in nine slices, tinted through its alpha."""
    cols = [(0, 8, x, x + 16), (8, 136, x + 16, x + w - 16), (136, 144, x + w - 16, x + w)]
    rows = [(0, 8, y, y + 16), (8, 24, y + 16, y + h - 16), (24, 32, y + h - 16, y + h)]
    for i, (sx0, sx1, dx0, dx1) in enumerate(cols):
        for j, (sy0, sy1, dy0, dy1) in enumerate(rows):
            if dx1 <= dx0 or dy1 <= dy0 or (i == 1 and w <= 32) or (j == 1 and h <= 32):
                continue
            alpha = bubble.crop((sx0, sy0, sx1, sy1)).getchannel("A").resize((dx1 - dx0, dy1 - dy0), Image.NEAREST)
            img.paste(Image.new("RGB", alpha.size, colour), (dx0, dy0), alpha)


class Scene:
    def __init__(self, scene_id, keys):
        self.id = scene_id
        self.keys = keys

    def get(self, key, default=""):
        values = [v for k, v in self.keys if k == key]
        return values[-1] if values else default

    def chara(self):
        return [c.strip() for c in self.get("chara").lower().split(",") if c.strip()]

    def window_kind(self):
        if self.get("type").strip().lower() == "b" or self.id.startswith("tip_"):
            return 1
        if self.id.startswith("hint_"):
            return 2
        if not self.chara() or self.id.startswith(("lore", "uwasa")):
            return 0
        return 3

    def pages(self):
        """[(speaker, text)] of the page= and page.<speaker>= lines in order."""
        return [(k[5:] if k.startswith("page.") else "", v) for k, v in self.keys if k == "page" or k.startswith("page.")]


class Sheet:
    def __init__(self, lang, font, strings, bubble):
        self.lang, self.font, self.strings, self.bubble = lang, font, strings, bubble
        self.cast_names = cast_display_names()

    def text(self, value):
        rivals = self.strings[47][self.lang]
        return value.replace("{N}", SAMPLE_FRIENDS).replace("{n}", SAMPLE_FRIENDS).replace("{RIVALS}", rivals)

    def name_of(self, speaker, scene):
        if speaker == "all":
            return self.strings[42][self.lang]
        if speaker in CAST:
            return self.cast_names[speaker]
        cast = [c for c in scene.chara() if c in CAST]
        return self.cast_names[cast[0]] if cast and speaker != "hime" else self.strings[0][self.lang]

    def window(self, value, colour, name, height, lines_max):
        """A dialogue window tile: bubble, name tag and at most lines_max lines."""
        img = Image.new("RGB", (TILE_W, height + 16), SKY)
        nine_slice(img, self.bubble, 36, 8, 248, height, colour)
        px = img.load()
        if name:
            self.font.draw(px, name, 80, 20, INK)
        lines = self.text(value).split("|")
        quoted = lines[0].startswith("\u300c")
        for i, line in enumerate(lines[:lines_max]):
            self.font.draw(px, line, 40 + (20 if quoted and i > 0 else 0), 8 + 52 + 40 * i, INK)
        return img

    def buttons(self, scene):
        """The answer buttons of a question, as the game places them."""
        img = Image.new("RGB", (TILE_W, 104), SKY)
        left, _, right = scene.get("choice").partition("|")
        left = left.strip() or self.strings[3][self.lang]
        right = right.strip() or (self.strings[4][self.lang] if not scene.get("choice") else "")
        px = img.load()
        nine_slice(img, self.bubble, 16, 20, 132, 64, (0, 0, 0))
        nine_slice(img, self.bubble, 172, 20, 132, 64, (0, 0, 0))
        wl, wr = self.font.width(left), self.font.width(right)
        self.font.draw(px, left, min(60, (138 - wl) // 2 * 2), 38, INK)
        xr = 212 if wr + 212 <= 294 else max(182, ((132 - wr) // 2 + 172) // 2 * 2)
        self.font.draw(px, right, xr, 38, INK)
        return img

    def caption(self, value, menu):
        lines = self.text(value).split("|")
        if menu is not None:
            lines.append(menu)
        w = max([32] + [self.font.width(l) + 8 if self.font.width(l) > 2 else 10 for l in lines]) // 2 * 2
        img = Image.new("RGB", (TILE_W, 40 * len(lines) + 26), (0xf2, 0xf2, 0xf2))
        nine_slice(img, self.bubble, 52, 8, w, 40 * len(lines) + 10, WINDOW_COLOURS[1])
        px = img.load()
        for k, line in enumerate(lines):
            self.font.draw(px, line, 56, 20 + 40 * k, INK)
        return img

    def tiles(self, scene):
        colour = WINDOW_COLOURS[scene.window_kind()]
        low = len(scene.chara()) >= 3
        if scene.id == "ending":
            return [self.window(t, (0, 0, 0), self.name_of(s or "all", scene), 144, 2) for s, t in scene.pages()]
        if scene.get("type").strip().lower() == "b":
            menu_items = [m.strip() for m in scene.get("menu").split("|")] if scene.get("menu") else \
                [self.strings[6][self.lang], self.strings[7][self.lang]]
            menu = "\u3000" + menu_items[0] + "\u3000\u3000" + menu_items[-1]
            caps = [(k, v) for k, v in scene.keys if k.startswith("cap.")]
            return [self.caption(v, menu if k == "cap.end" else None) for k, v in caps]
        out = [self.window(t, colour, self.name_of(s, scene), 144 if low else 260, 2 if low else 4)
               for s, t in scene.pages()]
        if scene.get("ask"):
            ask = self.window(scene.get("ask"), colour, self.name_of("", scene), 260, 4)
            both = Image.new("RGB", (TILE_W, ask.height + 104), SKY)
            both.paste(self.buttons(scene), (0, 0))
            both.paste(ask, (0, 104))
            out.append(both)
            out += [self.window(scene.get(k), colour, self.name_of("", scene), 260, 4) for k in ("yes", "no") if scene.get(k)]
        out += [self.window(v, colour, self.name_of("hime", scene), 144, 2) for k, v in scene.keys if k == "done"]
        return out


def _layout(rows):
    """One sheet from [(label, [tiles])]: each scene's tiles in rows of COLUMNS under its label."""
    font = ImageFont.load_default()
    placed, y = [], 0
    for label, tiles in rows:
        placed.append((None, label, 0, y))
        y += 14
        for i in range(0, len(tiles), COLUMNS):
            chunk = tiles[i:i + COLUMNS]
            for j, tile in enumerate(chunk):
                placed.append((tile, None, j * (TILE_W + 4), y))
            y += max(t.height for t in chunk) + 4
    sheet = Image.new("RGB", (COLUMNS * (TILE_W + 4), y), (255, 255, 255))
    d = ImageDraw.Draw(sheet)
    for tile, label, x, ty in placed:
        if tile is None:
            d.text((x + 2, ty + 1), label, fill=(30, 30, 30), font=font)
        else:
            sheet.paste(tile, (x, ty))
    return sheet


def write_all(out_dir, story_dir, tables, typeface_glyphs, bubble, strings):
    """Writes story_<language>.png for every language. strings: {row: {language: text}}."""
    os.makedirs(out_dir, exist_ok=True)
    for lang in LANGUAGES:
        scenes = {sid: Scene(sid, keys) for sid, keys in read_script(os.path.join(story_dir, SCRIPT_NAMES[lang]))}
        sheet = Sheet(lang, GlyphFont(tables, typeface_glyphs, lang), strings, bubble)
        rows = [("%s (%s)" % (sid, lang), sheet.tiles(scenes[sid])) for sid in SCENES if sid in scenes]
        _layout(rows).save(os.path.join(out_dir, "story_%s.png" % lang), format="PNG", optimize=True)
