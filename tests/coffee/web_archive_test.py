#!/usr/bin/env python3
"""The web archive's packer: two runs over the staged app give the same bytes, and the archive
the build stored is one of them: sorted entries, one fixed time, every staged file inside."""

import os
import subprocess
import sys
import tempfile
import zipfile


def main(packer, stage, stored):
    with tempfile.TemporaryDirectory() as scratch:
        outputs = []
        for run in ("first", "second"):
            out = os.path.join(scratch, run + ".zip")
            subprocess.run([sys.executable, packer, "--stage", stage, "--out", out], check=True, stdout=subprocess.DEVNULL)
            with open(out, "rb") as f:
                outputs.append(f.read())
        assert outputs[0] == outputs[1], "two runs packed different bytes"
        with open(stored, "rb") as f:
            assert f.read() == outputs[0], "the stored archive is not what the packer makes of the stage"

    with zipfile.ZipFile(stored) as archive:
        names = [i.filename for i in archive.infolist()]
        assert names == sorted(names), "entries out of order"
        assert {i.date_time for i in archive.infolist()} == {(1980, 1, 1, 0, 0, 0)}, "more than one time stamp"
        staged = set()
        for root, _, files in os.walk(stage):
            for name in files:
                staged.add(os.path.relpath(os.path.join(root, name), stage).replace(os.sep, "/"))
        assert staged <= set(names), "staged files missing: %s" % sorted(staged - set(names))
        assert "kiln-v0.1-20260929/edition.html" in names
        assert "kiln-v0.1-20260929/vendor/qrcode.js" in names, "the QR encoder was not staged"
    print("web archive: %d entries, packed the same twice" % len(names))


if __name__ == "__main__":
    main(*sys.argv[1:4])
