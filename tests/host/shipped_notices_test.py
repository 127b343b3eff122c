#!/usr/bin/env python3
"""The notices that go with the plug-in: whatever of others the built VST3 and Standalone are made
of, found from the build's own records, has its notices in the bundle's Contents/Resources and
beside the Standalone; and the way those records are read, a file's notices found and shipped.

    shipped_notices_test.py --tools DIR --build-dir DIR --ninja NINJA --source-dir DIR
                            --resources DIR --standalone-dir DIR --linker-record FILE...
                            --glyph-tables FILE --glyph-source FILE... --linked-archive FILE
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

parser = argparse.ArgumentParser()
for option in ("--tools", "--build-dir", "--ninja", "--source-dir", "--resources", "--standalone-dir",
               "--glyph-tables", "--linked-archive"):
    parser.add_argument(option, required=True)
parser.add_argument("--linker-record", action="append", required=True)
parser.add_argument("--glyph-source", action="append", required=True)
ARGS, rest = parser.parse_known_args()
sys.argv[1:] = rest
sys.path.insert(0, ARGS.tools)
import juce_changes  # noqa: E402
import notice_sources  # noqa: E402

MAX_SHIPPED_BYTES = notice_sources.MAX_NOTICE_BYTES
# The system's own copies, which every shipped licence text must equal.
SYSTEM_LICENCES = "/usr/share/common-licenses"
PLACES = (("the VST3 bundle's Contents/Resources", "resources"), ("the Standalone's folder", "standalone_dir"))


def read(path):
    with open(path, "rb") as f:
        return f.read(MAX_SHIPPED_BYTES + 1)


def shipped_texts(folder):
    """{bytes: file name} of the files in a folder."""
    out = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and os.path.getsize(path) <= MAX_SHIPPED_BYTES:
            with open(path, "rb") as f:
                out.setdefault(f.read(MAX_SHIPPED_BYTES + 1), name)
    return out


def resolver():
    return notice_sources.Resolver([ARGS.source_dir, ARGS.build_dir], [os.path.join(ARGS.source_dir, ".deps")])


class TheBuiltBinaries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.reads = notice_sources.files_read(ARGS.build_dir, ARGS.ninja, ARGS.linker_record)
        cls.real_reads = {os.path.realpath(p): how for p, how in cls.reads.items()}
        try:
            cls.notices, cls.error = notice_sources.required_notices(resolver(), cls.reads), None
        except notice_sources.NoticeError as e:
            cls.notices, cls.error = {}, str(e)

    def test_every_file_of_others_they_are_made_of_has_its_notices_in_both_places(self):
        self.assertIsNone(self.error)
        for where, folder in (("the VST3 bundle's Contents/Resources", ARGS.resources),
                              ("the Standalone's folder", ARGS.standalone_dir)):
            shipped = shipped_texts(folder)
            for notice, callers in sorted(self.notices.items(), key=lambda item: item[0].name):
                with self.subTest(where=where, notice=notice.name):
                    with open(notice.source, "rb") as f:
                        text = f.read(MAX_SHIPPED_BYTES + 1)
                    self.assertTrue(text.strip(), "%s is empty" % notice.source)
                    self.assertTrue(text in shipped, "%s holds no copy of %s (%s), the notice of %s%s" % (
                        where, notice.source, notice.name, callers[0],
                        " and %d more files" % (len(callers) - 1) if len(callers) > 1 else ""))

    def test_licence_files_of_each_name_form_ship_under_their_names(self):
        # Known of JUCE 8.0.6, whose graphics module (compiled into both binaries) bundles
        # HarfBuzz and SheenBidi, and of the VST3 SDK it builds the VST3 with: one licence file
        # of each form of name, so that a form the step stops finding leaves a file out here.
        modules = os.path.join(ARGS.source_dir, ".deps", "juce8", "usr", "share", "juce", "modules")
        sdk = os.path.join(modules, "juce_audio_processors", "format_types", "VST3_SDK")
        cases = (
            ("COPYING", "harfbuzz-COPYING.txt", os.path.join(modules, "juce_graphics", "fonts", "harfbuzz", "COPYING")),
            ("LICENSE", "sheenbidi-LICENSE.txt", os.path.join(modules, "juce_graphics", "unicode", "sheenbidi", "LICENSE")),
            ("LICENSE.txt", "VST3_SDK-pluginterfaces-LICENSE.txt", os.path.join(sdk, "pluginterfaces", "LICENSE.txt")),
            ("a package's copyright", "juce-modules-source-copyright.txt",
             os.path.join(ARGS.source_dir, ".deps", "juce8", "usr", "share", "doc", "juce-modules-source", "copyright")),
        )
        for where, attribute in PLACES:
            for form, name, source in cases:
                with self.subTest(where=where, form=form):
                    path = os.path.join(getattr(ARGS, attribute), name)
                    self.assertTrue(os.path.isfile(path), "%s holds no %s (%s)" % (where, name, source))
                    self.assertEqual(read(path), read(source), "%s in %s is not %s" % (name, where, source))

    def test_every_pointer_into_debians_common_licences_has_its_text_beside_it(self):
        # Read as a recipient would: every shipped text that sends the reader to Debian's
        # common-licenses folder, which another system does not have, finds that text shipped as
        # NAME.txt, equal to the system's. Among them, at least, the GPL-3 (which the README
        # chooses for the VST3 SDK's interfaces), the GPL-2 and the LGPL-2.1.
        for where, attribute in PLACES:
            folder = getattr(ARGS, attribute)
            pointed = {}
            for name in sorted(os.listdir(folder)):
                if os.path.isfile(os.path.join(folder, name)):
                    # Lines broken at a hyphen or a slash joined again, as a reader would.
                    text = re.sub(r"([-/])[ \t]*\r?\n\s*", r"\1", read(os.path.join(folder, name)).decode("latin-1"))
                    for at in re.finditer(r"common-licenses(/\S*)?", text):
                        licence = (at.group(1) or "/")[1:].rstrip(".,;:)'\"`")
                        self.assertTrue(licence, "%s in %s mentions the common-licenses folder without naming a text "
                                                 "in it: %r" % (name, where, text[at.start() - 60:at.end() + 20]))
                        pointed.setdefault(licence, name)
            self.assertTrue(pointed, "no shipped text in %s points into the common-licenses folder" % where)
            for licence in sorted(set(pointed) | {"GPL-3", "GPL-2", "LGPL-2.1"}):
                with self.subTest(where=where, licence=licence):
                    shipped = os.path.join(folder, licence + ".txt")
                    self.assertTrue(os.path.isfile(shipped), "%s holds no %s.txt, the text %s points to" % (
                        where, licence, pointed.get(licence, "the README")))
                    self.assertEqual(read(shipped), read(os.path.join(SYSTEM_LICENCES, licence)),
                                     "%s.txt in %s is not the system's %s" % (licence, where, licence))

    def test_the_notice_that_juce_is_changed_tells_of_every_patch_file(self):
        patches = os.path.join(ARGS.source_dir, "scripts", "patches")
        for where, attribute in PLACES:
            path = os.path.join(getattr(ARGS, attribute), "JUCE-CHANGES.txt")
            self.assertTrue(os.path.isfile(path), "%s holds no JUCE-CHANGES.txt" % where)
            notice = read(path).decode("utf-8")
            for name in sorted(n for n in os.listdir(patches) if n.endswith(".patch")):
                with self.subTest(where=where, patch=name):
                    self.assertTrue("\n%s\n" % name in notice, "JUCE-CHANGES.txt in %s does not tell of %s" % (where, name))
                    text = read(os.path.join(patches, name)).decode("utf-8", "replace")
                    for changed in re.findall(r"^\+\+\+ b/(\S+)", text, re.MULTILINE):
                        self.assertIn(changed, notice)
                    # The account it opens with, its first line standing for the whole.
                    self.assertIn(text.split("\n", 1)[0], notice)

    def test_the_records_reach_what_they_are_made_of(self):
        # So that the check above cannot pass on records that found nothing: the glyph sources the
        # font generator reads, the framework the compiles read and the archive of others linked
        # in are all among the files found, each the way it went in.
        modules = os.path.realpath(os.path.join(ARGS.source_dir, ".deps", "juce8", "usr", "share", "juce", "modules"))
        expected = [(os.path.realpath(p), "made from") for p in ARGS.glyph_source]
        expected.append((os.path.realpath(ARGS.linked_archive), "linked"))
        for path, how in expected:
            with self.subTest(path=path):
                self.assertEqual(self.real_reads.get(path), how)
        compiled_framework = [p for p, how in self.real_reads.items() if how == "compiled" and notice_sources.is_under(p, modules)]
        self.assertGreater(len(compiled_framework), 100)

    def test_our_font_notice_names_each_glyph_sources_notice(self):
        with open(os.path.join(ARGS.source_dir, "assets", "font", "NOTICE.txt"), encoding="utf-8") as f:
            font_notice = f.read()
        glyph_reads = notice_sources.files_read(ARGS.build_dir, ARGS.ninja, [(ARGS.glyph_tables, "made")])
        real = {os.path.realpath(p) for p in glyph_reads}
        for path in ARGS.glyph_source:
            with self.subTest(glyph_source=path):
                self.assertIn(os.path.realpath(path), real)
        for notice in notice_sources.required_notices(resolver(), glyph_reads):
            with self.subTest(notice=notice.name):
                self.assertIn("-> " + notice.name, font_notice)


def elf_header(e_type):
    return b"\x7fELF\x02\x01\x01" + b"\0" * 9 + struct.pack("<H", e_type) + b"\0" * 46


class FindingAFilesNotices(unittest.TestCase):
    """A small world of files: ours, an unpacked package tree with a bundled library (its licence
    some folders above the file), installed packages (a library with a shared object, a
    header-only one, a static one, one with both a shared object and an archive, a font whose
    README points at a licence), and strays."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        files = {
            "project/src/a.cpp": "ours",
            "project/.deps/tree/usr/share/doc/fw-src/copyright": "framework terms",
            "project/.deps/tree/usr/share/doc/fw-data/copyright": "framework terms",
            "project/.deps/tree/usr/share/fw/core/core.h": "framework",
            "project/.deps/tree/usr/share/fw/sdk/LICENSE.txt": "sdk terms",
            "project/.deps/tree/usr/share/fw/sdk/base/LICENSE": "sdk base terms",
            "project/.deps/tree/usr/share/fw/sdk/base/thing.cpp": "sdk",
            "project/.deps/tree/usr/share/fw/sdk/base/source/deep/inner.h": "sdk",
            "project/.deps/font/LICENSE.txt": "font terms",
            "project/.deps/font/font.bdf": "glyphs",
            "system/include/shared/api.h": "an interface",
            "system/include/headeronly/all.h": "all of it",
            "system/lib/libshared.so.1": elf_header(3),
            "system/lib/libstatic.a": "!<arch>\n",
            "system/include/both/both.h": "an interface of both",
            "system/lib/libboth.so": elf_header(3),
            "system/lib/libboth.a": "!<arch>\n",
            "system/lib/tool": elf_header(2),
            "system/fonts/f12.pcf": "glyphs",
            "system/doc/libshared-dev/copyright": "shared terms",
            "system/doc/libheaderonly-dev/copyright": "header-only terms",
            "system/doc/libstatic-dev/copyright": "static terms",
            "system/doc/libboth-dev/copyright": "both terms",
            "system/doc/xfonts-x/copyright": "font package terms",
            "system/doc/xfonts-x/README": "gulim12.bdf\nLicense: see 'README.baekmuk'\nnaga10: License: see 'README.naga10'\n",
            "system/doc/xfonts-x/README.baekmuk": "keep this notice",
            "stray/include/new.h": "from nowhere",
            "system/fonts/thin.pcf": "glyphs",
            "system/doc/xfonts-thin/copyright": "thin terms",
            "system/fonts/lost.pcf": "glyphs",
            "system/doc/xfonts-lost/copyright": "lost terms",
            "system/doc/xfonts-lost/README": "License: see 'README.lost'\n",
            "system/fonts/bad.pcf": "glyphs",
            "system/doc/xfonts-bad/copyright": "bad terms",
            "system/doc/xfonts-bad/README.gz": "not gzip",
        }
        for name, body in files.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(body if isinstance(body, bytes) else body.encode())
        os.chmod(os.path.join(self.root, "system/lib/tool"), 0o755)
        packages = {
            "libshared-dev": ["system/include/shared/api.h", "system/lib/libshared.so.1"],
            "libheaderonly-dev": ["system/include/headeronly/all.h"],
            "libstatic-dev": ["system/lib/libstatic.a"],
            "libboth-dev": ["system/include/both/both.h", "system/lib/libboth.so", "system/lib/libboth.a"],
            "xfonts-x": ["system/fonts/f12.pcf"],
            # Documentation the package installs, left out here as a thinned /usr/share/doc does.
            "xfonts-thin": ["system/fonts/thin.pcf", "system/doc/xfonts-thin/README.gz"],
            "xfonts-lost": ["system/fonts/lost.pcf", "system/doc/xfonts-lost/README", "system/doc/xfonts-lost/README.lost"],
            "xfonts-bad": ["system/fonts/bad.pcf", "system/doc/xfonts-bad/README.gz"],
        }
        info = os.path.join(self.root, "dpkg")
        os.makedirs(info)
        for package, owned in packages.items():
            with open(os.path.join(info, package + ":amd64.list"), "w") as f:
                f.write("".join(os.path.join(self.root, p) + "\n" for p in owned))
        self.resolver = notice_sources.Resolver([os.path.join(self.root, "project")], [os.path.join(self.root, "project/.deps")],
                                                dpkg_info=info, doc_root=os.path.join(self.root, "system/doc"))

    def named(self, path, how):
        return sorted((os.path.relpath(n.source, self.root), n.name)
                      for n in self.resolver.notices_for(os.path.join(self.root, path), how))

    def test_the_notices_of_each_kind_of_file(self):
        tree_terms = ("project/.deps/tree/usr/share/doc/fw-data/copyright", "fw-data-copyright.txt")
        cases = (
            ("our own source", "project/src/a.cpp", "compiled", []),
            ("a framework file: the packages' terms, told once for equal texts", "project/.deps/tree/usr/share/fw/core/core.h",
             "compiled", [tree_terms]),
            ("a bundled library's file: its own licence, named after the folders, and the packages' terms",
             "project/.deps/tree/usr/share/fw/sdk/base/thing.cpp", "compiled",
             [tree_terms, ("project/.deps/tree/usr/share/fw/sdk/base/LICENSE", "sdk-base-LICENSE.txt")]),
            ("a bundled library's file in a subfolder: the licence of the nearest licensed folder above",
             "project/.deps/tree/usr/share/fw/sdk/base/source/deep/inner.h", "compiled",
             [tree_terms, ("project/.deps/tree/usr/share/fw/sdk/base/LICENSE", "sdk-base-LICENSE.txt")]),
            ("a font unpacked beside its licence", "project/.deps/font/font.bdf", "made from",
             [("project/.deps/font/LICENSE.txt", "font-LICENSE.txt")]),
            ("the header of a shared library of the system", "system/include/shared/api.h", "compiled", []),
            ("a shared library the linker read", "system/lib/libshared.so.1", "linked", []),
            ("a tool the build ran", "system/lib/tool", "made from", []),
            ("a header-only library of the system", "system/include/headeronly/all.h", "compiled",
             [("system/doc/libheaderonly-dev/copyright", "libheaderonly-dev-copyright.txt")]),
            ("a static archive linked in", "system/lib/libstatic.a", "linked",
             [("system/doc/libstatic-dev/copyright", "libstatic-dev-copyright.txt")]),
            ("the archive of a package that also has a shared object", "system/lib/libboth.a", "linked",
             [("system/doc/libboth-dev/copyright", "libboth-dev-copyright.txt")]),
            ("the header of that package: the interface of its shared object", "system/include/both/both.h", "compiled", []),
            ("a font of a package whose README points at a licence it holds", "system/fonts/f12.pcf", "made from",
             [("system/doc/xfonts-x/README.baekmuk", "xfonts-x-README.baekmuk.txt"),
              ("system/doc/xfonts-x/copyright", "xfonts-x-copyright.txt")]),
        )
        for what, path, how, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.named(path, how), sorted(expected))

    def test_a_licence_file_is_found_by_each_form_of_its_name(self):
        # Each a library of its own, unpacked beside its licence file: the names are the forms
        # licences come under, in any case and with any extension or qualifier.
        cases = (
            ("COPYING", "lib-COPYING.txt"),
            ("copying.txt", "lib-copying.txt"),
            ("LICENSE", "lib-LICENSE.txt"),
            ("Licence.md", "lib-Licence.md"),
            ("licence", "lib-licence.txt"),
            ("NOTICE", "lib-NOTICE.txt"),
            ("notice.html", "lib-notice.html"),
            ("COPYRIGHT", "lib-COPYRIGHT.txt"),
            ("Copyright.rst", "lib-Copyright.rst"),
            ("COPYING.LIB", "lib-COPYING.LIB"),
            ("LICENSE-MIT", "lib-LICENSE-MIT.txt"),
            ("License_Apache-2.0.txt", "lib-License_Apache-2.0.txt"),
        )
        for number, (licence, shipped) in enumerate(cases):
            with self.subTest(licence):
                folder = os.path.join(self.root, "forms", str(number), "lib")
                os.makedirs(folder)
                for name in (licence, "lib.c"):
                    with open(os.path.join(folder, name), "w") as f:
                        f.write(name)
                self.assertEqual(self.named("forms/%d/lib/lib.c" % number, "compiled"),
                                 [("forms/%d/lib/%s" % (number, licence), shipped)])

    def test_a_source_named_after_a_licence_does_not_hide_its_librarys_licence(self):
        for name in ("prog/LICENSE", "prog/src/license.c", "prog/src/Notice.h", "prog/src/main.c"):
            os.makedirs(os.path.dirname(os.path.join(self.root, name)), exist_ok=True)
            with open(os.path.join(self.root, name), "w") as f:
                f.write(name)
        self.assertEqual(self.named("prog/src/main.c", "compiled"), [("prog/LICENSE", "prog-LICENSE.txt")])

    def test_the_texts_a_notice_points_to_in_debians_common_licences(self):
        common = os.path.join(self.root, "system", "common-licenses")
        os.makedirs(common)
        for name in ("GPL-2", "GPL-3", "LGPL-2.1", "Apache-2.0"):
            with open(os.path.join(common, name), "w") as f:
                f.write("the text of " + name)
        os.symlink("GPL-3", os.path.join(common, "GPL"))
        pointing = {
            # As Debian's copyright files say it: quoted every way, ending a sentence, wrapped.
            "system/doc/a/copyright": "found in `/usr/share/common-licenses/GPL-2'.\nand in /usr/share/common-licenses/GPL.\n",
            "system/doc/b/copyright": 'can be found in\n "/usr/share/common-licenses/LGPL-2.1".\n',
            "system/doc/c/copyright": "no pointer, only https://www.gnu.org/licenses/\n",
            # Filled paragraphs break a pointer where a line may break.
            "system/doc/d/copyright": "in /usr/share/common-\nlicenses/GPL-3 and in /usr/share/common-licenses/\r\n Apache-2.0.\n",
        }
        for name, text in pointing.items():
            os.makedirs(os.path.dirname(os.path.join(self.root, name)), exist_ok=True)
            with open(os.path.join(self.root, name), "w") as f:
                f.write(text)
        resolver = notice_sources.Resolver([], common_licences=common)
        sources = [os.path.join(self.root, name) for name in sorted(pointing)]
        texts = resolver.licence_texts(sources, chosen=["GPL-3"])
        self.assertEqual(sorted((os.path.relpath(n.source, self.root), n.name) for n in texts),
                         [("system/common-licenses/Apache-2.0", "Apache-2.0.txt"), ("system/common-licenses/GPL", "GPL.txt"),
                          ("system/common-licenses/GPL-2", "GPL-2.txt"), ("system/common-licenses/GPL-3", "GPL-3.txt"),
                          ("system/common-licenses/LGPL-2.1", "LGPL-2.1.txt")])
        cases = (
            ("a pointed-to text that is not there", "see /usr/share/common-licenses/Frob-1.0 for it", (), "common-licenses/Frob-1.0"),
            ("a chosen text that is not there", "", ("AGPL-3",), "common-licenses/AGPL-3"),
            ("a mention of the folder that names no text in it", "the file GPL-2 in /usr/share/common-licenses.", (),
             "system/doc/c/copyright mentions Debian's common-licenses folder"),
        )
        for what, text, chosen, message in cases:
            with self.subTest(what):
                with open(sources[2], "w") as f:
                    f.write(text)
                with self.assertRaises(notice_sources.NoticeError) as caught:
                    resolver.licence_texts(sources, chosen)
                self.assertIn(message, str(caught.exception))

    def test_a_file_whose_terms_cannot_be_told_is_refused(self):
        # Documentation left out by dpkg's path filters comes back only once they let it through
        # and the package is unpacked again: the refusal says how.
        cases = (
            ("a file of others with no notice", "stray/include/new.h", ["stray/include/new.h"]),
            ("a package's README it installs is not there", "system/fonts/thin.pcf",
             ["xfonts-thin/README.gz is not there", "path-include=/usr/share/doc/xfonts-thin/*",
              "/etc/dpkg/dpkg.cfg.d/", "apt-get install --reinstall xfonts-thin"]),
            ("a licence the README points at and the package installs is not there", "system/fonts/lost.pcf",
             ["xfonts-lost/README.lost is not there", "path-include=/usr/share/doc/xfonts-lost/*",
              "apt-get install --reinstall xfonts-lost"]),
            ("a package's README cannot be unpacked", "system/fonts/bad.pcf", ["xfonts-bad/README.gz cannot be read"]),
        )
        for what, path, messages in cases:
            with self.subTest(what):
                with self.assertRaises(notice_sources.NoticeError) as caught:
                    self.resolver.notices_for(os.path.join(self.root, path), "made from")
                for message in messages:
                    self.assertIn(message, str(caught.exception))


class TellingThatJuceIsChanged(unittest.TestCase):
    """The notice that JUCE is changed, told from a folder of patch files, each opening with its
    account of why and what it changes and the date of its last change."""

    PATCH = ("{account}\n\n{date}\n--- a/core/one.cpp\n+++ b/core/one.cpp\n@@ -1 +1 @@\n-a\n+b\n"
             "--- a/sdk/two.h\t2026-01-01\n+++ b/sdk/two.h\t2026-01-02\n@@ -1 +1 @@\n-c\n+d\n"
             "--- a/old/three.c\n+++ /dev/null\n@@ -1 +0,0 @@\n-e\n")

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def patch(self, name, account="Bounds a size read from a state.", date="Last changed 2026-02-03.", body=None):
        with open(os.path.join(self.folder, name), "w") as f:
            f.write(self.PATCH.format(account=account, date=date) if body is None else body)

    def test_the_notice_names_each_patch_file_what_it_changes_when_and_why(self):
        self.assertIsNone(juce_changes.notice(self.folder), "no patch file, and yet JUCE is said to be changed")
        self.patch("b-second.patch", account="Second: a reader made safe.", date="Last changed 2026-03-04.")
        self.patch("a-first.patch")
        notice = juce_changes.notice(self.folder).decode("utf-8")
        first, second = notice.index("\na-first.patch\n"), notice.index("\nb-second.patch\n")
        self.assertLess(first, second)
        for part, at in (("Last changed 2026-02-03.", first), ("Bounds a size read from a state.", first),
                         ("Last changed 2026-03-04.", second), ("Second: a reader made safe.", second)):
            with self.subTest(part):
                self.assertGreater(notice.index(part), at)
                self.assertEqual(notice.count(part), 1)
        self.assertEqual(notice.count("  core/one.cpp\n"), 2)
        self.assertEqual(notice.count("  sdk/two.h\n"), 2)
        self.assertEqual(notice.count("  old/three.c\n"), 2, "a file deleted is told by its name")
        self.assertNotIn("/dev/null", notice)
        self.assertIn("scripts/patches/", notice)

    def test_a_patch_file_that_does_not_tell_its_change_is_refused(self):
        cases = (
            ("no account before its first file", {"account": ""}, "opens with no account"),
            ("no date of its last change", {"date": ""}, "says not when it last changed"),
            ("two dates", {"date": "Last changed 2026-02-03.\nLast changed 2026-02-04."}, "says twice"),
            ("a date that is none", {"date": "Last changed 2026-13-40."}, "2026-13-40 is not a date"),
            ("no file changed", {"body": "Why.\n\nLast changed 2026-02-03.\n"}, "changes no file"),
        )
        self.patch("a-good.patch")
        for what, fields, message in cases:
            with self.subTest(what):
                self.patch("b-new.patch", **fields)
                with self.assertRaises(notice_sources.NoticeError) as caught:
                    juce_changes.notice(self.folder)
                self.assertIn(message, str(caught.exception))
                self.assertIn("b-new.patch", str(caught.exception))


class ReadingTheBuildsRecords(unittest.TestCase):
    """A real ninja build of a small shared library, compiled and linked as the plug-in is, with
    the linker's record: what it is made of is found, and a header of others with no notice stops
    the walk."""

    def build(self, headers):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        os.makedirs(os.path.join(root, "vendor", "lib1"))
        os.makedirs(os.path.join(root, "vendor", "lib2"))
        os.makedirs(os.path.join(root, "project", "build"))
        with open(os.path.join(root, "vendor", "lib1", "LICENSE"), "w") as f:
            f.write("lib1 terms")
        for lib in ("lib1", "lib2"):
            with open(os.path.join(root, "vendor", lib, lib + ".h"), "w") as f:
                f.write("static inline int %s(void) { return 1; }\n" % lib)
        with open(os.path.join(root, "project", "a.c"), "w") as f:
            f.write("".join('#include "%s.h"\n' % h for h in headers) + "int a(void) { return 0; }\n")
        build = os.path.join(root, "project", "build")
        includes = " ".join("-I../../vendor/%s" % h for h in headers)
        with open(os.path.join(build, "build.ninja"), "w") as f:
            f.write("rule cc\n  command = cc -fPIC -nostdinc %s -MD -MF $out.d -c $in -o $out\n  deps = gcc\n  depfile = $out.d\n"
                    "rule ar\n  command = ar rcs $out $in\n"
                    "rule link\n  command = cc -shared -nostdlib -o $out $in -Wl,--dependency-file=link.d\n"
                    "build a.o: cc ../a.c\nbuild liba.a: ar a.o\nbuild a.so: link liba.a\n" % includes)
        subprocess.run([ARGS.ninja, "-C", build], check=True, stdout=subprocess.DEVNULL)
        reads = notice_sources.files_read(build, ARGS.ninja, [os.path.join(build, "link.d")])
        return root, reads, notice_sources.Resolver([os.path.join(root, "project")])

    def test_a_compiled_header_of_others_brings_its_licence(self):
        root, reads, resolver = self.build(["lib1"])
        self.assertEqual(reads, {os.path.join(root, "vendor", "lib1", "lib1.h"): "compiled",
                                 os.path.join(root, "project", "a.c"): "made from"})
        notices = notice_sources.required_notices(resolver, reads)
        self.assertEqual([(n.source, n.name) for n in notices],
                         [(os.path.join(root, "vendor", "lib1", "LICENSE"), "lib1-LICENSE.txt")])

    def test_a_new_source_without_a_notice_cannot_ship(self):
        root, reads, resolver = self.build(["lib1", "lib2"])
        self.assertEqual(reads.get(os.path.join(root, "vendor", "lib2", "lib2.h")), "compiled")
        with self.assertRaises(notice_sources.NoticeError) as caught:
            notice_sources.required_notices(resolver, reads)
        self.assertIn("lib2.h", str(caught.exception))


class ShippingBesideTheBinaries(unittest.TestCase):
    """The notices step on a real ninja build of two shared libraries, each with one header of
    others and the linker's record: a binary whose record predates the build graph (not linked
    again since the graph changed) keeps its notices, and a notice goes once no record read calls
    for it."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        for lib in ("lib1", "lib2"):
            os.makedirs(os.path.join(self.root, "vendor", lib))
            with open(os.path.join(self.root, "vendor", lib, "LICENSE"), "w") as f:
                f.write("%s terms" % lib)
            with open(os.path.join(self.root, "vendor", lib, lib + ".h"), "w") as f:
                f.write("static inline int %s(void) { return 1; }\n" % lib)
        self.build_dir = os.path.join(self.root, "project", "build")
        os.makedirs(self.build_dir)
        for name, lib in (("a", "lib1"), ("b", "lib2")):
            with open(os.path.join(self.root, "project", name + ".c"), "w") as f:
                f.write('#include "%s.h"\nint %s(void) { return %s(); }\n' % (lib, name, lib))
        with open(os.path.join(self.build_dir, "build.ninja"), "w") as f:
            f.write("rule cc\n  command = cc -fPIC -nostdinc -I../../vendor/$lib -MD -MF $out.d -c $in -o $out\n"
                    "  deps = gcc\n  depfile = $out.d\n"
                    "rule link\n  command = cc -shared -nostdlib -o $out $in -Wl,--dependency-file=$out.link.d\n"
                    "build a.o: cc ../a.c\n  lib = lib1\nbuild b.o: cc ../b.c\n  lib = lib2\n"
                    "build a.so: link a.o\nbuild b.so: link b.o\n")
        subprocess.run([ARGS.ninja, "-C", self.build_dir], check=True, stdout=subprocess.DEVNULL)
        self.records = [os.path.join(self.build_dir, n + ".so.link.d") for n in ("a", "b")]
        self.folder = os.path.join(self.root, "shipped")

    def ship(self, *extra, refused=None):
        command = [sys.executable, os.path.join(ARGS.tools, "ship_notices.py"), "--build-dir", self.build_dir,
                   "--ninja", ARGS.ninja, "--own-folder", os.path.join(self.root, "project"), "--into", self.folder]
        for record in self.records:
            command += ["--linker-record", record]
        result = subprocess.run(command + list(extra), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        said = result.stdout.decode("utf-8", "replace")
        if refused is not None:
            self.assertNotEqual(result.returncode, 0, said)
            self.assertIn(refused, said)
        else:
            self.assertEqual(result.returncode, 0, said)
        return sorted(os.listdir(self.folder))

    def test_the_licence_texts_pointed_to_and_the_notice_that_juce_is_changed_go_along(self):
        common, patches = os.path.join(self.root, "common-licenses"), os.path.join(self.root, "patches")
        os.makedirs(common)
        os.makedirs(patches)
        for name in ("GPL-2", "GPL-3"):
            with open(os.path.join(common, name), "w") as f:
                f.write("the text of " + name)
        with open(os.path.join(self.root, "vendor", "lib1", "LICENSE"), "w") as f:
            f.write("lib1 terms, whose full text is in `/usr/share/common-licenses/GPL-2'.\n")
        with open(os.path.join(patches, "mend.patch"), "w") as f:
            f.write("Why.\n\nLast changed 2026-02-03.\n\n--- a/x.c\n+++ b/x.c\n@@ -1 +1 @@\n-a\n+b\n")
        args = ("--common-licences", common, "--licence-text", "GPL-3", "--juce-patches", patches)
        self.assertEqual(self.ship(*args), ["GPL-2.txt", "GPL-3.txt", "JUCE-CHANGES.txt", "lib1-LICENSE.txt", "lib2-LICENSE.txt"])
        with open(os.path.join(self.folder, "GPL-2.txt")) as f:
            self.assertEqual(f.read(), "the text of GPL-2")
        # A new patch file that does not tell what it changes, and a pointed-to text gone.
        with open(os.path.join(patches, "new.patch"), "w") as f:
            f.write("--- a/y.c\n+++ b/y.c\n@@ -1 +1 @@\n-a\n+b\n")
        self.ship(*args, refused="new.patch opens with no account")
        os.remove(os.path.join(patches, "new.patch"))
        os.remove(os.path.join(common, "GPL-2"))
        self.ship(*args, refused="points to the licence text %s" % os.path.join(common, "GPL-2"))

    def test_a_record_older_than_the_graph_keeps_its_notices_until_every_record_is_read(self):
        both = ["lib1-LICENSE.txt", "lib2-LICENSE.txt"]
        self.assertEqual(self.ship(), both)
        graph = os.path.getmtime(os.path.join(self.build_dir, "build.ninja"))
        os.utime(self.records[1], (graph - 60, graph - 60))
        self.assertEqual(self.ship(), both, "the notices of b.so, linked before the graph changed, were taken away")
        # b.so linked again, now made of a's object alone: every record read, lib2's notice goes.
        with open(self.records[1], "w") as f:
            f.write("b.so: \\\n  a.o\n")
        os.utime(self.records[1], (graph + 60, graph + 60))
        self.assertEqual(self.ship(), ["lib1-LICENSE.txt"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
