#!/usr/bin/env python3
"""The width of the game rules' interface and state, as the compiler sees it.

Prints the public and total methods of GameRules (every declared one: constructors and deleted
copies too) and the fields of PlayState and ScenePlayState (a declaration of several names counts
once per name). Run from
anywhere in the checkout; needs clang++ (Debian's clang) and the JUCE modules under .deps/.

    tools/dev/rules_figures.py
"""

import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path (__file__).resolve().parents[2]
JUCE = ROOT / ".deps" / "juce8" / "usr" / "share" / "juce" / "modules"

PROBE = """
#include "core/GameRules.h"
#include "story/StoryRecords.h"
"""

# The records and classes measured: (name, what to count).
MEASURED = [("GameRules", "methods"), ("PlayState", "fields"), ("ScenePlayState", "fields")]


def dump (name):
    """The AST of every declaration whose qualified name holds `name`, as JSON objects."""
    with tempfile.NamedTemporaryFile ("w", suffix=".cpp") as probe:
        probe.write (PROBE)
        probe.flush()
        command = ["clang++", "-std=c++20", "-fsyntax-only", "-DJUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1", "-DLINUX=1",
                   "-I", str (ROOT / "game"), "-I", str (JUCE), "-Xclang", "-ast-dump=json",
                   "-Xclang", "-ast-dump-filter=" + name, probe.name]
        text = subprocess.run (command, check=True, capture_output=True, text=True).stdout
    decoder = json.JSONDecoder()
    at, found = 0, []
    while True:
        while at < len (text) and text[at].isspace():
            at += 1
        if at >= len (text):
            return found
        node, at = decoder.raw_decode (text, at)
        found.append (node)


def definition (name):
    for node in dump (name):
        if node.get ("kind") == "CXXRecordDecl" and node.get ("name") == name and node.get ("completeDefinition"):
            return node
    sys.exit (f"no definition of {name} found")


def members (record):
    """(access, node) of each direct member, in declaration order."""
    access = "private" if record.get ("tagUsed") == "class" else "public"
    for node in record.get ("inner", []):
        if node.get ("kind") == "AccessSpecDecl":
            access = node["access"]
        elif not node.get ("isImplicit"):
            yield access, node


def count_methods (record):
    kinds = ("CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "CXXConversionDecl")
    methods = [(access, n) for access, n in members (record) if n.get ("kind") in kinds]
    public = [n for access, n in methods if access == "public"]
    return len (public), len (methods)


def count_fields (record):
    return sum (1 for _, n in members (record) if n.get ("kind") == "FieldDecl")


def main():
    for name, what in MEASURED:
        record = definition (name)
        if what == "methods":
            public, total = count_methods (record)
            print (f"{name}: {public} public methods, {total} methods")
        else:
            print (f"{name}: {count_fields (record)} fields")


if __name__ == "__main__":
    main()
