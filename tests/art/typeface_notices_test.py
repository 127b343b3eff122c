#!/usr/bin/env python3
"""The notices the BestTenDOT typeface carries in its name table, and the reading of the glyph
sources' licence files they come from.

    typeface_notices_test.py TOOLS_DIR TYPEFACE GALMURI_LICENCE MPLUS_COPYRIGHT EFONT_COPYRIGHT EFONT_BAEKMUK
"""

import os
import sys
import tempfile
import unittest

TOOLS, TYPEFACE, GALMURI, MPLUS, EFONT, BAEKMUK = sys.argv[1:7]
del sys.argv[1:7]
sys.path.insert(0, TOOLS)
import font_notices  # noqa: E402


def name_records(path):
    from fontTools.ttLib import TTFont
    table = TTFont(path)["name"]
    out = {}
    for record in table.names:
        if record.platformID == 3:
            out[record.nameID] = record.toUnicode()
    return out


class TheTypeface(unittest.TestCase):
    names = name_records(TYPEFACE)

    def test_its_licence_is_the_ofl_with_every_sources_terms(self):
        licence = self.names.get(13, "")
        self.assertIn("SIL Open Font License, Version 1.1", licence)
        self.assertIn("Unlimited permission is granted to use, copy, and distribute it", licence)  # M+
        self.assertIn("Redistributions in binary form must reproduce the above copyright", licence)  # efont
        # Hwan Design's notice, intact, with its trademarks: /efont/'s 12-pixel ideographs hold Baekmuk Gulim's.
        with open(BAEKMUK, encoding="utf-8") as f:
            self.assertIn(f.read().strip(), licence)
        self.assertEqual(self.names.get(14), "https://openfontlicense.org")

    def test_its_copyright_names_every_source(self):
        copyright_text = self.names.get(0, "")
        for holder in (font_notices.galmuri_copyright(GALMURI), "M+ BITMAP FONTS", "/efont/ The Electronic Font Open Laboratory",
                       "Hwan Design Inc.", "DRAVIK"):
            with self.subTest(holder=holder):
                self.assertIn(holder, copyright_text)

    def test_no_field_brings_in_a_copyleft_licence(self):
        # The packaging of a source may be under the GPL; only the font's own terms are taken.
        for name_id, text in self.names.items():
            with self.subTest(name_id=name_id):
                self.assertNotIn("General Public License", text)


DEP5_HEAD = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nUpstream-Name: a font\n\n"


class ReadingACopyrightFile(unittest.TestCase):
    def notice(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".copyright", delete=False, encoding="utf-8") as f:
            f.write(DEP5_HEAD + text)
        try:
            return font_notices.debian_font_notice(f.name)
        finally:
            os.unlink(f.name)

    def test_the_fonts_stanza_and_its_licence_text(self):
        cases = (
            ("a licence told in its own paragraph, the packaging's beside it",
             "Files: *\nCopyright: 2001 A Person\n           2002 Another\nLicense: Free-1\n\n"
             "Files: debian/*\nCopyright: 2020 A Packager\nLicense: GPL-2+\n\n"
             "License: Free-1\n Use it freely.\n .\n No warranty.\n\n"
             "License: GPL-2+\n The GNU General Public License.\n",
             ("2001 A Person\n2002 Another", "Free-1", "Use it freely.\n\nNo warranty.")),
            ("a licence told in the stanza itself",
             "Files: *\nCopyright: 2001 A Person\nLicense: Free-2\n Keep this notice.\n",
             ("2001 A Person", "Free-2", "Keep this notice.")),
        )
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.notice(text), expected)

    def test_a_file_without_the_fonts_terms_is_refused(self):
        cases = (
            ("no stanza for every file", "Files: debian/*\nCopyright: 2020 A Packager\nLicense: GPL-2+\n Text.\n"),
            ("a licence named but never told", "Files: *\nCopyright: 2001 A Person\nLicense: Free-3\n"),
            ("no copyright", "Files: *\nLicense: Free-2\n Text.\n"),
        )
        for what, text in cases:
            with self.subTest(what):
                with self.assertRaises(font_notices.NoticeError):
                    self.notice(text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
