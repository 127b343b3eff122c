"""The notice that the JUCE in the binaries is changed, told from the patch files that change it.

The AGPL-3, JUCE's licence here, asks a changed work to carry a notice that it was changed, with a
relevant date (section 5). Our changes are the patch files that scripts/setup applies to the
unpacked framework, each opening with its own account of why and what it changes, before the
first file of the diff; the notice lists every patch file, the files of JUCE it changes, the date
of its last change and that account. A patch file without an account or a date stops the build:
the binaries would hold a change that nothing tells of.
"""

import datetime
import os
import re

import notice_sources

NAME = "JUCE-CHANGES.txt"
MAX_PATCHES = 100
CHANGED_ON = re.compile(r"^Last changed (\d{4}-\d{2}-\d{2})\.?[ \t\r]*$", re.MULTILINE)


def patch_files(folder):
    try:
        names = sorted(n for n in os.listdir(folder) if n.endswith(".patch"))
    except OSError as e:
        raise notice_sources.NoticeError("the patch folder %s cannot be read (%s)" % (folder, e))
    if len(names) > MAX_PATCHES:
        raise notice_sources.NoticeError("%s holds more than %d patch files" % (folder, MAX_PATCHES))
    return [os.path.join(folder, n) for n in names]


def read_patch(path):
    """(account, date, [files it changes]) of a patch file."""
    text = notice_sources.read_bounded(path, notice_sources.MAX_NOTICE_BYTES).decode("utf-8", "replace")
    lines = text.split("\n")
    start = next((i for i, line in enumerate(lines) if line.startswith(("--- ", "diff ", "Index: "))), len(lines))
    account = "\n".join(lines[:start]).strip()
    files = []
    old = None
    for line in lines[start:]:
        if not line.startswith(("--- ", "+++ ")):
            continue
        name = line[4:].split("\t")[0].strip()
        if line.startswith("--- "):
            old = name
            continue
        # A file the patch deletes is told by its old name. scripts/setup applies with -p1: the
        # first component of a name is the patch's own (a/, b/), not JUCE's.
        name = (old if name == "/dev/null" and old else name).split("/", 1)[-1]
        if name not in files:
            files.append(name)
    name = os.path.basename(path)
    if not files:
        raise notice_sources.NoticeError("%s changes no file: it is not a patch" % path)
    dates = CHANGED_ON.findall(account)
    account = CHANGED_ON.sub("", account).strip()
    if not account:
        raise notice_sources.NoticeError("%s opens with no account of why and what it changes (the text before its "
                                         "first file): the binaries' notice that JUCE is changed tells it for each "
                                         "patch file" % path)
    if len(dates) != 1:
        raise notice_sources.NoticeError("%s says %s when it last changed: its account needs one line 'Last changed "
                                         "YYYY-MM-DD', the relevant date the AGPL-3 asks a changed work's notice to "
                                         "give" % (path, "twice" if dates else "not"))
    try:
        datetime.date.fromisoformat(dates[0])
    except ValueError:
        raise notice_sources.NoticeError("%s: %s is not a date" % (name, dates[0]))
    return account, dates[0], files


def notice(folder):
    """The notice's text, or None where no patch file changes JUCE."""
    patches = patch_files(folder)
    if not patches:
        return None
    parts = ["JUCE, as compiled into these binaries, is changed: it is not the framework as Debian's\n"
             "packages hold it. The patch files below change it: the project's scripts/setup applies\n"
             "each to the unpacked framework (its modules folder, which the paths below start from)\n"
             "before anything is built. The patch files are part of the source offered with these\n"
             "binaries, in its folder scripts/patches/.\n"]
    for path in patches:
        account, date, files = read_patch(path)
        parts.append("\n%s\n%s\nLast changed %s. It changes these files of JUCE:\n%s\n%s\n" % (
            os.path.basename(path), "=" * len(os.path.basename(path)), date,
            "".join("  %s\n" % f for f in files), account))
    return "".join(parts).encode("utf-8")
