#!/usr/bin/env python3
"""The guidance text generator refuses malformed text files, naming the line, and writes a
sorted table for a good one."""

import os
import subprocess
import sys
import tempfile

GENERATOR = sys.argv[1]
GOOD = "[b.key]\nja = b\nen = b\nko = b\nzh = b\nes = b\n\n[a.key]\nja = a\\nline\nen =\nko = a\nzh = a\nes = a\n"
BAD = {
    "a language missing": "[k]\nja = x\nen = x\nko = x\nzh = x\n",
    "a language twice": "[k]\nja = x\nja = y\nen = x\nko = x\nzh = x\nes = x\n",
    "a key twice": "[k]\nja = x\nen = x\nko = x\nzh = x\nes = x\n[k]\nja = x\nen = x\nko = x\nzh = x\nes = x\n",
    "an unknown escape": "[k]\nja = \\t\nen = x\nko = x\nzh = x\nes = x\n",
    "a text before the first key": "ja = x\n",
    "a bad key": "[Key With Space]\nja = x\nen = x\nko = x\nzh = x\nes = x\n",
    "an unknown language": "[k]\nfr = x\n",
    "no entries": "# nothing\n",
}


def run(text):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "texts.txt")
        out = os.path.join(folder, "out.cpp")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        result = subprocess.run([sys.executable, GENERATOR, "--strings", source, "--out", out], capture_output=True, text=True)
        table = open(out, encoding="utf-8").read() if os.path.exists(out) else None
        return result.returncode, result.stderr, table


def main():
    failures = []
    code, err, table = run(GOOD)
    if code != 0 or table is None:
        failures.append("the good file was refused: " + err)
    elif table.index('"a.key"') > table.index('"b.key"') or "\\012" not in table or "guideTextCount = 2;" not in table:
        failures.append("the good file's table is not sorted, lacks its line break or its count")
    for name, text in BAD.items():
        code, err, table = run(text)
        if code == 0 or table is not None or "make_guide_text" not in err:
            failures.append("%s was not refused with a message" % name)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
