#!/usr/bin/env python3
"""Packs the staged coffee-break web content into the ZIP archive the plug-in stores.

The same tree always gives the same bytes: entries in sorted order (folders before what they
hold), one fixed time stamp, fixed permissions, deflated at one level. The archive is written
next to its destination and renamed, so a failed run never leaves half an archive.

    pack_web_archive.py --stage build/web --out build/web_archive/kiln_web.zip
"""

import argparse
import os
import sys
import zipfile

FIXED_TIME = (1980, 1, 1, 0, 0, 0)


def entries(stage):
    """Relative paths with '/' separators: folders end in '/', sorted as the archive lists them."""
    found = []
    for root, folders, files in os.walk(stage):
        folders.sort()
        relative_root = os.path.relpath(root, stage)
        if relative_root != ".":
            found.append(relative_root.replace(os.sep, "/") + "/")
        for name in sorted(files):
            found.append(os.path.normpath(os.path.join(relative_root, name)).replace(os.sep, "/"))
    return sorted(found)


def info_for(name):
    info = zipfile.ZipInfo(name, date_time=FIXED_TIME)
    info.create_system = 3  # Unix, so the permission bits below are read as such
    if name.endswith("/"):
        info.external_attr = (0o40755 << 16) | 0x10
        info.compress_type = zipfile.ZIP_STORED
    else:
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def pack(stage, out):
    names = entries(stage)
    if not any(not n.endswith("/") for n in names):
        sys.exit("pack_web_archive: nothing to pack in " + stage)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w", compresslevel=9) as archive:
        for name in names:
            if name.endswith("/"):
                archive.writestr(info_for(name), b"")
            else:
                with open(os.path.join(stage, name), "rb") as source:
                    archive.writestr(info_for(name), source.read(), compresslevel=9)
    os.replace(partial, out)
    return len(names)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stage", required=True, help="the staged web folder")
    parser.add_argument("--out", required=True, help="the archive to write")
    args = parser.parse_args()
    count = pack(args.stage, args.out)
    print("pack_web_archive: %d entries in %s" % (count, args.out))


if __name__ == "__main__":
    main()
