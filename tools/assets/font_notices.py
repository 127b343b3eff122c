"""The notices the BestTenDOT typeface carries in its own fields: its licence (the SIL Open Font
License 1.1 of Galmuri, whose glyphs it holds) and every source's copyright and licence terms,
read when the font is built from the licence files the sources come with (a Debian package's
copyright file, Galmuri's LICENSE.txt), so that the text is the sources' own.
"""

FONT_LICENCE = ("This Font Software is licensed under the SIL Open Font License, Version 1.1, the licence of "
                "Galmuri, whose Hangul it holds; the licence text is shipped beside the plug-in and at "
                "https://openfontlicense.org. It names no Reserved Font Name.")
OFL_URL = "https://openfontlicense.org"
OWN_GLYPHS = "Latin glyphs, accents and a few redrawn ideographs: DRAVIK, for MORVA ENCORE"

# Bounds on what is read: the files are a few kilobytes.
MAX_BYTES = 256 * 1024


class NoticeError(Exception):
    pass


def _read(path):
    with open(path, "rb") as f:
        data = f.read(MAX_BYTES + 1)
    if len(data) > MAX_BYTES:
        raise NoticeError("%s is larger than %d bytes" % (path, MAX_BYTES))
    return data.decode("utf-8")


def _paragraphs(text):
    """The stanzas of a machine-readable Debian copyright file as {field: value}, a value's
    continuation lines unindented and " ." lines made empty."""
    out, fields, key = [], {}, None
    for line in text.splitlines() + [""]:
        if not line.strip():
            if fields:
                out.append(fields)
            fields, key = {}, None
        elif line[0] in " \t" and key is not None:
            body = line.strip()
            fields[key] += "\n" + ("" if body == "." else body)
        elif ":" in line:
            key, value = line.split(":", 1)
            key = key.strip()
            fields[key] = value.strip()
    return out


def debian_font_notice(path):
    """(copyright, licence name, licence text) of the 'Files: *' stanza of a Debian copyright
    file, the font's own terms (the packaging's are not the font's)."""
    stanzas = _paragraphs(_read(path))
    files = next((s for s in stanzas if s.get("Files") == "*"), None)
    if files is None or "Copyright" not in files or "License" not in files:
        raise NoticeError("%s: no 'Files: *' stanza with Copyright and License" % path)
    name, _, text = files["License"].partition("\n")
    if not text.strip():
        stand_alone = next((s for s in stanzas if "Files" not in s and s.get("License", "").split("\n")[0] == name), None)
        if stand_alone is None:
            raise NoticeError("%s: the text of licence %s is missing" % (path, name))
        text = stand_alone["License"].partition("\n")[2]
    return files["Copyright"], name, text.strip("\n")


def galmuri_copyright(path):
    """The copyright line that opens Galmuri's LICENSE.txt."""
    first = _read(path).strip().splitlines()[0].strip()
    if not first.lower().startswith("copyright"):
        raise NoticeError("%s does not open with its copyright line" % path)
    return first


def baekmuk_notice(path):
    """Hwan Design's notice for the Baekmuk fonts, whole: the /efont/ 12-pixel font holds glyphs of
    Baekmuk Gulim, and the notice is to be left intact on every copy, its trademarks acknowledged."""
    text = _read(path).strip()
    first = text.splitlines()[0] if text else ""
    if "Hwan Design" not in first or "BAEKMUK GULIM" not in text:
        raise NoticeError("%s is not Hwan Design's notice for the Baekmuk fonts" % path)
    return first.strip(), text


def typeface_fields(galmuri_licence, mplus_copyright, efont_copyright, efont_baekmuk):
    """(copyright, licence description) of the typeface's name table."""
    galmuri = galmuri_copyright(galmuri_licence)
    mplus = debian_font_notice(mplus_copyright)
    efont = debian_font_notice(efont_copyright)
    baekmuk = baekmuk_notice(efont_baekmuk)
    copyright_text = "\n".join([
        "Galmuri: " + galmuri,
        "M+ BITMAP FONTS: Copyright " + mplus[0].replace("\n", ", "),
        "/efont/ Unicode fonts: Copyright " + efont[0].replace("\n", ", "),
        "Baekmuk Gulim (in /efont/'s 12-pixel font): " + baekmuk[0],
        OWN_GLYPHS,
    ])
    licence = "\n\n".join([
        FONT_LICENCE,
        "It holds glyphs of M+ BITMAP FONTS, under their licence:\n" + mplus[2],
        "and glyphs of the /efont/ Unicode fonts (%s), under their licence:\n%s" % (efont[1], efont[2]),
        "Among the /efont/ glyphs are glyphs of Baekmuk Gulim, under Hwan Design's notice:\n" + baekmuk[1],
    ])
    return copyright_text, licence
