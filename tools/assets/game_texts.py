"""The game's texts by language: the story scripts and the interface string table."""

import os

LANGUAGES = ("ja", "en", "zh", "ko", "es")
SCRIPT_NAMES = {"ja": "hime_scenes.txt", "en": "hime_scenes_en.txt", "zh": "hime_scenes_zh.txt",
                "ko": "hime_scenes_ko.txt", "es": "hime_scenes_es.txt"}


def script_characters(path):
    """Every character of the script's lines except comment lines and line ends."""
    chars = set()
    for line in open(path, encoding="utf-8").read().splitlines():
        if not line.startswith("#"):
            chars.update(ord(c) for c in line)
    return chars


def string_rows(path):
    """{row: {language: cell}} of the tab-separated string table (row, ja, en, zh, ko, es)."""
    rows = {}
    for line in open(path, encoding="utf-8").read().splitlines():
        if not line or line.startswith("#"):
            continue
        cells = line.split("\t")
        rows[int(cells[0])] = {lang: cells[i + 1] if i + 1 < len(cells) else "" for i, lang in enumerate(LANGUAGES)}
    return rows


def string_table(path):
    """{language: list of cells} of the string table, in row order."""
    rows = string_rows(path)
    return {lang: [rows[r][lang] for r in sorted(rows)] for lang in LANGUAGES}


def characters_by_language(story_dir, strings_path):
    """{language: set of code points} its game texts use."""
    table = string_table(strings_path)
    out = {}
    for lang in LANGUAGES:
        chars = script_characters(os.path.join(story_dir, SCRIPT_NAMES[lang]))
        for cell in table[lang]:
            chars.update(ord(c) for c in cell)
        out[lang] = {c for c in chars if c >= 0x20}
    return out
