"""What the generators that write C++ sources at build time share."""

import argparse
import os
import sys


def cpp_literal(text):
    """A C++ string literal of the UTF-8 bytes; non-ASCII bytes as octal escapes, which never
    swallow a following digit beyond three."""
    out = []
    for byte in text.encode("utf-8"):
        if byte in (0x22, 0x5C):
            out.append("\\" + chr(byte))
        elif 0x20 <= byte < 0x7F and chr(byte) != "?":
            out.append(chr(byte))
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def write_if_changed(path, text):
    """Writes text to path unless the file already holds it, so an unchanged source compiles
    nothing again."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


class TableError(Exception):
    """A table file the build cannot take; the message names the line."""


def read_numbered_rows(path, row_count):
    """The cells after the row number of each data line of a tab-separated table whose rows are
    numbered 0..row_count-1 in order; lines starting with "#" and empty lines are skipped, and a
    text holding a control character is refused."""
    rows = []
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    for number, line in enumerate(text.split("\n"), start=1):
        line = line.rstrip("\r")
        if not line or line.startswith("#"):
            continue
        cells = line.split("\t")
        if cells[0] != str(len(rows)):
            raise TableError("line %d: row %r where row %d is due" % (number, cells[0], len(rows)))
        if any(ord(c) < 0x20 or ord(c) == 0x7f for cell in cells[1:] for c in cell):
            raise TableError("line %d: a control character in a text" % number)
        rows.append((number, cells[1:]))
    if len(rows) != row_count:
        raise TableError("%d rows, %d expected" % (len(rows), row_count))
    return rows


def run_generator(name, description, read, write_cpp, errors=()):
    """The command line of a generator that reads one text file (--strings) and writes one C++
    source (--out); a file it cannot read is reported with its path, and the exit status is 1."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--strings", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        write_cpp(read(args.strings), args.out)
    except errors + (TableError, UnicodeDecodeError) as error:
        print("%s: %s: %s" % (name, args.strings, error), file=sys.stderr)
        return 1
    return 0
