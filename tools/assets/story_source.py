"""The game's story: one source in assets/story/ and the five scene scripts written from it.

The source holds every scene once, in script order, across the files of its folder read in
name order. A scene opens with its "[id]" line. The fields that are the same in every
language are written once as "key=value" lines (stage, when, card, chara, here, pool, auto,
every, roulette, minna, rescue, type, demo, bg, quit, song, fx); every text is a bare key line
(name, page, page.<speaker>, ask, yes, no, choice, menu, cap.<name>, done) followed by one
indented "<language>=<text>" line for each of the five languages. Lines whose first character
is "#" are comments; "|" breaks a text into lines, as in the scripts.

Each script is the whole story in one language: the same scenes, fields and keys in the same
order, with that language's texts (UTF-8 without a byte-order mark, CR LF line ends).
"""

import os

from game_texts import LANGUAGES, SCRIPT_NAMES

FIELD_KEYS = ("stage", "when", "card", "chara", "here", "pool", "auto", "every", "roulette", "minna", "rescue",
              "type", "demo", "bg", "quit", "song", "fx")
TEXT_KEYS = ("name", "page", "ask", "yes", "no", "choice", "menu", "done")
TEXT_PREFIXES = ("page.", "cap.")

SCRIPT_HEADER = (
    "# BIMSY story script ({lang}), written by tools/assets/make_story.py from assets/story/: edit the source there.",
    "# UTF-8 without a byte-order mark, CR LF line ends; \"|\" breaks a text into lines.",
    "# Authoring limits: a dialogue page holds at most four lines of twelve cells (a cell is ten",
    "# font pixels of glyph advance; a line indented under an opening quote has eleven), the low",
    "# windows of gatherings, done pages and the ending two lines; answer buttons hold four cells",
    "# (left) and five cells (right); captions three lines of twelve cells.",
)


class StorySourceError(Exception):
    pass


class Scene:
    def __init__(self, scene_id, where):
        self.id = scene_id
        self.where = where
        self.items = []  # ("field", key, value) or ("text", key, {language: text})

    def texts(self, key=None):
        return [(k, t) for kind, k, t in self.items if kind == "text" and (key is None or k == key)]

    def fields(self, key):
        return [v for kind, k, v in self.items if kind == "field" and k == key]


def _is_text_key(key):
    return key in TEXT_KEYS or any(key.startswith(p) and len(key) > len(p) for p in TEXT_PREFIXES)


def _source_files(source):
    if os.path.isdir(source):
        return sorted(os.path.join(source, n) for n in os.listdir(source) if n.endswith(".txt"))
    return [source]


def parse(source):
    """The scenes of a source file or folder, in order. Raises StorySourceError naming the file
    and line of the first fault."""
    scenes = []
    open_text = None  # (key, {language: text}, where) of the text item being read

    def close_text():
        nonlocal open_text
        if open_text is None:
            return
        key, values, where = open_text
        missing = [lang for lang in LANGUAGES if lang not in values]
        if missing:
            raise StorySourceError("%s: %s lacks the %s text" % (where, key, ", ".join(missing)))
        scenes[-1].items.append(("text", key, values))
        open_text = None

    for path in _source_files(source):
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for number, raw in enumerate(lines, 1):
            line = raw.rstrip("\r")
            where = "%s:%d" % (os.path.basename(path), number)
            if not line.strip() or line.startswith("#"):
                continue
            if line[0] in " \t":
                if open_text is None:
                    raise StorySourceError("%s: an indented line belongs under a text key" % where)
                lang, sep, text = line.strip().partition("=")
                if not sep or lang not in LANGUAGES:
                    raise StorySourceError("%s: expected <language>=<text> with one of %s" % (where, ", ".join(LANGUAGES)))
                if lang in open_text[1]:
                    raise StorySourceError("%s: a second %s text for %s" % (where, lang, open_text[0]))
                if "\t" in text:
                    raise StorySourceError("%s: a tab inside a text" % where)
                open_text[1][lang] = text
                continue
            close_text()
            if line.startswith("["):
                scene_id = line[1:].split("]", 1)[0].strip()
                if not scene_id:
                    raise StorySourceError("%s: a scene without an id" % where)
                scenes.append(Scene(scene_id, where))
                continue
            if not scenes:
                raise StorySourceError("%s: a line before the first scene" % where)
            key, sep, value = line.partition("=")
            key = key.strip()
            if sep:
                if key not in FIELD_KEYS:
                    raise StorySourceError("%s: %s is no field of a scene%s" % (
                        where, key, " (texts are given per language)" if _is_text_key(key) else ""))
                scenes[-1].items.append(("field", key, value.strip()))
            elif _is_text_key(key):
                open_text = (key, {}, where)
            else:
                raise StorySourceError("%s: unknown key %s" % (where, key))
        close_text()

    seen = set()
    for scene in scenes:
        if scene.id in seen:
            raise StorySourceError("%s: the scene id %s is used twice" % (scene.where, scene.id))
        seen.add(scene.id)
    return scenes


def script_text(scenes, lang):
    """The script of one language, with CR LF line ends."""
    out = [line.format(lang=lang) for line in SCRIPT_HEADER]
    for scene in scenes:
        out += ["", "[%s]" % scene.id]
        for kind, key, value in scene.items:
            out.append("%s=%s" % (key, value if kind == "field" else value[lang]))
    return "\r\n".join(out) + "\r\n"


def write_scripts(scenes, out_dir):
    """Writes the five scripts into out_dir."""
    os.makedirs(out_dir, exist_ok=True)
    for lang in LANGUAGES:
        with open(os.path.join(out_dir, SCRIPT_NAMES[lang]), "wb") as f:
            f.write(script_text(scenes, lang).encode("utf-8"))
