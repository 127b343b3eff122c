#!/usr/bin/env python3
"""Writes the factory presets from assets/presets/factory_presets.txt: a C++ source holding the
thirty preset documents as the plug-in stores them and, on request, the same documents as
.morvapreset files for review.

Each document is the text the plug-in's own preset writer (the framework's XML writer over a
copy of the parameter state) would have produced, with LF line ends: the XML declaration and an
empty line, the root with app and presetName, the state element with its attributes and one
PARAM per parameter in ascending id order, numbers as the framework writes a float widened to
a double."""

import argparse
import os
import shlex
import struct
import sys

from cpp_source import write_if_changed

KEYS = ("params", "state", "root", "without", "foreign", "values")


# -- numbers as the framework writes them --------------------------------------------------------

def as_float32(value):
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def trim_fraction(text):
    """Trailing zeros of the fraction go, but one digit stays after the point."""
    if "." not in text:
        return text
    whole, fraction = text.split(".", 1)
    fraction = fraction.rstrip("0") or "0"
    return whole + "." + fraction


def trim_scientific(text):
    mantissa, exponent = text.split("e")
    mantissa = trim_fraction(mantissa)
    sign = "-" if exponent.startswith("-") else ""
    digits = exponent.lstrip("+-").lstrip("0")
    return mantissa if not digits else mantissa + "e" + sign + digits


def decimals_for(magnitude):
    if magnitude < 1.0:
        if magnitude >= 1e-3:
            return 16 if magnitude >= 1e-1 else 17 if magnitude >= 1e-2 else 18
        return 19 if magnitude >= 1e-4 else 20
    if magnitude < 1e3:
        return 15 if magnitude < 1e1 else 14 if magnitude < 1e2 else 13
    return 12 if magnitude < 1e4 else 11 if magnitude < 1e5 else 10


def number_text(value):
    """A plain parameter value stored as a float and written as the framework writes a double."""
    x = as_float32(value) + 0.0  # no negative zero
    magnitude = abs(x)
    if magnitude >= 1e6 or magnitude <= 1e-5:
        return trim_scientific("%.15e" % x)
    if float(int(x)) == x:
        return "%.1f" % x
    return trim_fraction("%.*f" % (decimals_for(magnitude), x))


# -- the framework's XML text --------------------------------------------------------------------

LEGAL = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-()_+=?!$#@[]/|*%~{}'\\")
ENTITIES = {"&": "&amp;", '"': "&quot;", ">": "&gt;", "<": "&lt;"}


def escaped(text):
    return "".join(c if c in LEGAL else ENTITIES.get(c, "&#%d;" % ord(c)) for c in text)


class Element:
    def __init__(self, tag, attributes=(), children=()):
        self.tag, self.attributes, self.children = tag, list(attributes), list(children)

    def write(self, out, indent, newline="\n", wrap=60):
        out.append(" " * indent + "<" + self.tag)
        line = 0
        for name, value in self.attributes:
            if line > wrap:
                out.append(newline + " " * (indent + len(self.tag) + 1))
                line = 0
            piece = ' %s="%s"' % (name, escaped(value))
            out.append(piece)
            line += len(piece.encode("utf-8"))
        if not self.children:
            out.append("/>")
            return
        out.append(">")
        for child in self.children:
            out.append(newline)
            child.write(out, indent + 2, newline, wrap)
        out.append(newline + " " * indent + "</" + self.tag + ">")


def document(root):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n\n']
    root.write(out, 0)
    out.append("\n")
    return "".join(out)


# -- the table -----------------------------------------------------------------------------------

def pairs(words, where):
    result = []
    for word in words:
        if "=" not in word:
            sys.exit("%s: '%s' is no NAME=VALUE" % (where, word))
        name, value = word.split("=", 1)
        result.append((name, value))
    return result


def read_table(path):
    """Directives and preset blocks of the table, continuation lines joined."""
    entries, current = [], None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip() if not raw.lstrip().startswith("#") else ""
            if not line.strip():
                continue
            words = line.split(None, 1)
            if not line[0].isspace():
                current = {"kind": words[0], "head": words[1] if len(words) > 1 else "", "line": number, "keys": {}}
                current["last"] = None
                entries.append(current)
            elif current is None:
                sys.exit("%s:%d: indented line before any entry" % (path, number))
            elif current["kind"] == "preset" and words[0] in KEYS:
                current["keys"][words[0]] = words[1] if len(words) > 1 else ""
                current["last"] = words[0]
            elif current["last"] is not None:
                current["keys"][current["last"]] += " " + line.strip()
            else:
                current["head"] += " " + line.strip()
    return entries


def build(path):
    entries = read_table(path)
    defaults, sets, presets = {}, {}, []
    for entry in entries:
        where = "%s:%d" % (path, entry["line"])
        if entry["kind"] == "defaults":
            defaults.update((k, float(v)) for k, v in pairs(shlex.split(entry["head"]), where))
        elif entry["kind"] == "set":
            name, _, members = entry["head"].partition("=")
            ids = []
            for word in members.split():
                ids.extend(sets[word] if word in sets else [word])
            unknown = [i for i in ids if i not in defaults]
            if unknown:
                sys.exit("%s: set %s names no parameter: %s" % (where, name.strip(), unknown))
            sets[name.strip()] = ids
        elif entry["kind"] == "preset":
            presets.append(preset_document(entry, where, defaults, sets))
        else:
            sys.exit("%s: unknown entry '%s'" % (where, entry["kind"]))
    return presets


def preset_document(entry, where, defaults, sets):
    bank, _, name = (part.strip() for part in entry["head"].partition("|"))
    keys = entry["keys"]
    set_name, count = keys["params"].split()
    ids = set(sets[set_name])
    values = dict((k, float(v)) for k, v in pairs(shlex.split(keys.get("values", "")), where))
    foreign = pairs(shlex.split(keys.get("foreign", "")), where)
    without = set(keys.get("without", "").split())

    strays = [i for i in list(values) + list(without) if i not in ids]
    if strays:
        sys.exit("%s: %s gives ids outside its set %s: %s" % (where, name, set_name, strays))

    params = {}
    for i in ids:
        params[i] = None if i in without else number_text(values.get(i, defaults[i]))
    for i, v in foreign:
        params[i] = number_text(float(v))
    if len(params) != int(count):
        sys.exit("%s: %s has %d PARAM elements, the table says %s" % (where, name, len(params), count))

    children = [Element("PARAM", [("id", i)] + ([("value", params[i])] if params[i] is not None else []))
                for i in sorted(params, key=lambda s: s.encode("utf-8"))]
    state = Element("MORVA", pairs(shlex.split(keys.get("state", "")), where), children)
    root = Element("MORVAPreset", [("app", "MORVA"), ("presetName", name)]
                   + pairs(shlex.split(keys.get("root", "")), where), [state])
    return bank, name, document(root)


# -- output --------------------------------------------------------------------------------------

def cpp_source(presets):
    out = ["// Written by tools/assets/make_presets.py from assets/presets/factory_presets.txt.\n",
           '#include "FactoryPresets.h"\n\nnamespace morva\n{\n\n',
           "const std::array<FactoryPreset, numFactoryPresets> factoryPresets {{\n"]
    for bank, name, text in presets:
        if ")MORVAPRESET\"" in text:
            sys.exit("%s: the text holds the literal's delimiter" % name)
        out.append('    { "%s", "%s", R"MORVAPRESET(%s)MORVAPRESET" },\n' % (bank, name, text))
    out.append("}};\n\n} // namespace morva\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--table", required=True)
    parser.add_argument("--source", required=True, help="the C++ source to write")
    parser.add_argument("--files", help="a folder for the documents as .morvapreset files")
    args = parser.parse_args()

    presets = build(args.table)
    order = [(bank, name) for bank, name, _ in presets]
    if order != sorted(order) or len(presets) != 30:
        sys.exit("the table must hold thirty presets sorted by bank, then by name")

    write_if_changed(args.source, cpp_source(presets))
    if args.files:
        for _, name, text in presets:
            write_if_changed(os.path.join(args.files, name + ".morvapreset"), text)


if __name__ == "__main__":
    main()
