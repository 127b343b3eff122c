#!/usr/bin/env python3
"""Runs the story and asset generators twice into fresh folders and fails unless every file
they write (story scripts, pictures, typeface, glyph tables, contact sheets) has the same bytes
both times."""

import filecmp
import os
import subprocess
import sys
import tempfile

(root, mplus, galmuri, efont_ideographs, efont_full, efont_half,
 galmuri_licence, mplus_copyright, efont_copyright, efont_baekmuk) = sys.argv[1:11]


def run(folder):
    story = os.path.join(folder, "story")
    subprocess.run([sys.executable, os.path.join(root, "tools", "assets", "make_story.py"),
                    "--source", os.path.join(root, "assets", "story"), "--out", story], check=True)
    subprocess.run([sys.executable, os.path.join(root, "tools", "assets", "make_assets.py"),
                    "--out", os.path.join(folder, "assets"), "--list", os.path.join(root, "tools", "assets", "resource_files.txt"),
                    "--story", story,
                    "--strings", os.path.join(root, "assets", "strings", "ui_text.tsv"),
                    "--glyph-header", os.path.join(folder, "glyphs", "BimsyGlyphTables.h"),
                    "--glyph-source", os.path.join(folder, "glyphs", "BimsyGlyphTables.cpp"),
                    "--mplus", mplus, "--galmuri", galmuri, "--efont-ideographs", efont_ideographs,
                    "--efont-full", efont_full, "--efont-half", efont_half,
                    "--galmuri-licence", galmuri_licence, "--mplus-copyright", mplus_copyright,
                    "--efont-copyright", efont_copyright, "--efont-baekmuk", efont_baekmuk,
                    "--sheets", os.path.join(folder, "sheets"), "--story-sheets", os.path.join(folder, "story_sheets")],
                   check=True)


def files(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)


with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
    run(a)
    run(b)
    names_a, names_b = files(a), files(b)
    if names_a != names_b:
        sys.exit("the two runs wrote different files: %s" % sorted(set(names_a) ^ set(names_b)))
    differ = [n for n in names_a if not filecmp.cmp(os.path.join(a, n), os.path.join(b, n), shallow=False)]
    if differ:
        sys.exit("these files differ between two runs: %s" % ", ".join(differ))
    print("%d files, the same bytes in both runs" % len(names_a))
