#!/usr/bin/env python3
"""Puts beside a built binary every notice that what it is made of asks to go with it, found from
the build's own records (notice_sources.py), and our own notices named on the command line.

    ship_notices.py --build-dir DIR --ninja NINJA --own-folder DIR... [--others-folder DIR...]
                    --linker-record FILE...
                    --own FILE=NAME... [--juce-patches DIR] [--licence-text NAME...]
                    [--common-licences DIR] --into DIR...

Each --into folder gets every notice of every binary whose linker record exists (a binary not
linked yet has none; its own link comes back here), the notice that JUCE is changed by the patch
files of --juce-patches (juce_changes.py), and the full text of every licence in Debian's
common-licenses folder that a notice shipped points to or that --licence-text names. A notice no
longer called for is taken away, but only when every record was read. A file of others with no
notice, a pointed-to licence text that is not there and a patch file that does not tell what it
changes stop the build: nothing would say under which terms, or how changed, it ships.
"""

import argparse
import fcntl
import hashlib
import os
import sys
import tempfile

import juce_changes
import notice_sources


def copy(source, folder, name):
    write(notice_sources.read_bounded(source, notice_sources.MAX_NOTICE_BYTES), folder, name)


def write(data, folder, name):
    """Writes the text as folder/name, unless it is there already; returns its path."""
    target = os.path.join(folder, name)
    try:
        with open(target, "rb") as f:
            if f.read(len(data) + 1) == data:
                return target
    except OSError:
        pass
    # Written whole under another name first, so that no one ever reads half a notice.
    fd, temporary = tempfile.mkstemp(prefix=".notice-", dir=folder)
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.chmod(temporary, 0o644)
    os.replace(temporary, target)
    return target


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--ninja", required=True)
    parser.add_argument("--own-folder", action="append", default=[])
    parser.add_argument("--others-folder", action="append", default=[])
    parser.add_argument("--linker-record", action="append", default=[])
    parser.add_argument("--own", action="append", default=[])
    parser.add_argument("--juce-patches")
    parser.add_argument("--licence-text", action="append", default=[])
    parser.add_argument("--common-licences", default=notice_sources.COMMON_LICENCES)
    parser.add_argument("--into", action="append", required=True)
    args = parser.parse_args()

    lists = os.path.join(args.build_dir, "notices")
    os.makedirs(lists, exist_ok=True)
    # The two binaries' links may end at once: one shipping at a time, so that the last to ship
    # reads both linker records whole and its notices are the ones left.
    with open(os.path.join(lists, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        ship(args, lists)


def ship(args, lists):
    # A binary not linked since the build graph last changed has a record of a former graph: its
    # own link, which a changed graph brings about, ships what it is made of now.
    graph = os.path.getmtime(os.path.join(args.build_dir, "build.ninja"))
    linked = [r for r in args.linker_record if os.path.isfile(r)]
    records = [r for r in linked if os.path.getmtime(r) >= graph]
    # But that binary is still there, made of what it was made of, until its own link: while a
    # record is left unread, what it called for is not known, so nothing shipped before goes.
    every_record_read = len(records) == len(linked)
    try:
        reads = notice_sources.files_read(args.build_dir, args.ninja, records)
        resolver = notice_sources.Resolver(args.own_folder + [args.build_dir], args.others_folder,
                                           common_licences=args.common_licences)
        notices = notice_sources.required_notices(resolver, reads)
        shipped = [(n.source, n.name) for n in notices]
        for own in args.own:
            source, _, name = own.partition("=")
            shipped.append((source, name))
        changed = juce_changes.notice(args.juce_patches) if args.juce_patches else None
        if changed is not None:
            shipped.append((write(changed, lists, juce_changes.NAME), juce_changes.NAME))
        shipped += [(n.source, n.name) for n in resolver.licence_texts([s for s, _ in shipped], args.licence_text)]
        names = {}
        for source, name in shipped:
            if names.setdefault(name, source) != source:
                raise notice_sources.NoticeError("two texts would ship as %s: %s and %s" % (name, names[name], source))
    except notice_sources.NoticeError as e:
        sys.exit("ship_notices: %s" % e)
    for folder in args.into:
        os.makedirs(folder, exist_ok=True)
        for source, name in shipped:
            copy(source, folder, name)
        # A notice shipped before and no longer called for goes, so that the folder tells what
        # the binaries are made of now; the list of what was shipped is kept in the build folder.
        manifest = os.path.join(lists, "shipped-%s.txt" % hashlib.sha1(os.path.realpath(folder).encode()).hexdigest()[:16])
        names = {name for _, name in shipped}
        try:
            before = set(notice_sources.read_bounded(manifest, 1024 * 1024).decode("utf-8").splitlines())
        except OSError:
            before = set()
        if every_record_read:
            for name in before - names:
                if os.path.basename(name) == name and os.path.isfile(os.path.join(folder, name)):
                    os.remove(os.path.join(folder, name))
        else:
            # Still listed, so that the link that reads every record again takes them away if
            # they are no longer called for.
            names |= before
        names = sorted(names)
        fd, temporary = tempfile.mkstemp(prefix=".shipped-", dir=lists)
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write("".join(n + "\n" for n in names))
        os.replace(temporary, manifest)


if __name__ == "__main__":
    main()
