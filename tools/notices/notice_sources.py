"""What the plug-in's binaries are made of, found from the build's own records, and which texts of
others must therefore go with them.

The records: the linker's dependency file of each binary (every object, archive and shared
library it read), ninja's build graph (which objects an archive of ours holds, which inputs a
generated file was made from) and ninja's deps log (every header and source a compile read).
From the binary back to the files of others it was made of:

  - our own files (the checkout, the build folder) need no notice;
  - a shared library of the system is not shipped, and neither are the headers of its interface;
  - a tool the build runs (an executable) is not shipped either;
  - anything else of others is shipped inside the binary, and its notices go with it: for a file
    of an unpacked package tree (JUCE, .deps/juce8) the packages' copyright files and the licence
    file of the nearest folder above it that has one (a bundled SDK or library keeps its own);
    for a file of an installed Debian package its copyright file and the licence files its README
    points to; for any other file the licence file of the nearest folder above it.

A file of others for which none of these is found is an error: nothing would say under which terms
it ships.
"""

import collections
import gzip
import io
import os
import re
import struct
import subprocess

# Bounds on what is read from outside.
MAX_NOTICE_BYTES = 512 * 1024
MAX_DEPS_LOG_BYTES = 512 * 1024 * 1024
MAX_DEPFILE_BYTES = 16 * 1024 * 1024
MAX_TOOL_OUTPUT_BYTES = 64 * 1024 * 1024
MAX_LIST_BYTES = 16 * 1024 * 1024

# A licence file of others: COPYING, LICENSE, LICENCE, COPYRIGHT or NOTICE in any case, alone or
# with any extension or a qualifier (COPYING.LIB, LICENSE-MIT, NOTICE.txt). A program's source
# named after one (license.c, notice.h) is code, not terms: taken for a licence, it would also
# hide the real one of a folder above.
LICENCE_FILE = re.compile(r"^(LICEN[CS]E|COPYING|COPYRIGHT|NOTICE)([._-][A-Za-z0-9._+-]*)?$", re.IGNORECASE)
CODE_SUFFIXES = frozenset((".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".m", ".mm",
                           ".s", ".asm", ".py", ".js", ".mjs", ".ts", ".java", ".rs", ".go", ".sh", ".cmake",
                           ".o", ".a", ".so"))
# Debian's full texts of the common licences (package base-files), which copyright files point
# to rather than hold: "/usr/share/common-licenses/GPL-2'." points to GPL-2. A filled paragraph
# may break the pointer at its hyphen or after its slash. Any other mention of the folder (no
# name after it, "the file GPL-3 in /usr/share/common-licenses") is not read as a pointer, and
# would leave its text behind unnoticed: it stops the build instead.
COMMON_LICENCES = "/usr/share/common-licenses"
COMMON_LICENCES_NAMED = re.compile(r"common-(?:\r?\n[ \t]*)?licenses")
COMMON_LICENCE_POINTER = re.compile(COMMON_LICENCES_NAMED.pattern +
                                    r"/(?:\r?\n[ \t]*)?([A-Za-z0-9][A-Za-z0-9_-]*(?:\.[A-Za-z0-9_-]+)*)")
SHARED_LIBRARY = re.compile(r"/lib(64)?/.*\.so(\.[0-9.]+)?$")
README_POINTER = re.compile(r"\bLicen[cs]e:\s*see\s+'?(README\.[A-Za-z0-9_.-]+?)'?(?=[\s.,;)]|$)", re.IGNORECASE)


class NoticeError(Exception):
    pass


def read_bounded(path, limit):
    with open(path, "rb") as f:
        # Asked for no more than the file holds: a read of the whole bound would first take that
        # much memory, for every one of a thousand small package lists.
        size = os.fstat(f.fileno()).st_size
        data = f.read(min(size, limit) + 1)
        if size < len(data) <= limit:  # grown since: the rest, still within the bound
            data += f.read(limit + 1 - len(data))
    if len(data) > limit:
        raise NoticeError("%s is larger than %d bytes" % (path, limit))
    return data


def read_deps_log(path):
    """{output: [inputs]} of ninja's deps log (format version 4), the latest record of each output.
    A record cut short at the end (ninja writing while this reads) is left out."""
    data = read_bounded(path, MAX_DEPS_LOG_BYTES)
    magic = b"# ninjadeps\n"
    if not data.startswith(magic) or len(data) < len(magic) + 4:
        raise NoticeError("%s is not a ninja deps log" % path)
    version = struct.unpack_from("<i", data, len(magic))[0]
    if version != 4:
        raise NoticeError("%s: deps log version %d, expected 4" % (path, version))
    pos = len(magic) + 4
    paths, deps = [], {}
    while pos + 4 <= len(data):
        head = struct.unpack_from("<I", data, pos)[0]
        size = head & 0x7FFFFFFF
        body = pos + 4
        if size % 4 or body + size > len(data):
            break
        if head & 0x80000000:
            if size < 12:
                raise NoticeError("%s: a deps record of %d bytes" % (path, size))
            ids = struct.unpack_from("<%di" % (size // 4), data, body)
            out, inputs = ids[0], ids[3:]
            if out >= len(paths) or any(i >= len(paths) or i < 0 for i in inputs):
                raise NoticeError("%s: a deps record names an unknown path" % path)
            deps[paths[out]] = [paths[i] for i in inputs]
        else:
            if size < 4:
                raise NoticeError("%s: a path record of %d bytes" % (path, size))
            name = data[body:body + size - 4].rstrip(b"\0").decode("utf-8", "surrogateescape")
            checksum = struct.unpack_from("<I", data, body + size - 4)[0]
            if checksum != (~len(paths)) & 0xFFFFFFFF:
                raise NoticeError("%s: path record %d is damaged" % (path, len(paths)))
            paths.append(name)
        pos = body + size
    return deps


def read_depfile(path):
    """The prerequisites of the first rule of a make-style dependency file as the linker writes
    it: one to a line, a line ending in a backslash when another follows, spaces in a name left as
    they are (or escaped by a backslash)."""
    text = read_bounded(path, MAX_DEPFILE_BYTES).decode("utf-8", "surrogateescape")
    lines = text.split("\n")
    head = lines[0].rstrip()
    if ":" not in head:
        raise NoticeError("%s does not open with a rule" % path)
    rest = head.split(":", 1)[1].strip()
    more = rest.endswith("\\")
    rest = rest[:-1].strip() if more else rest
    words = [rest.replace("\\ ", " ")] if rest else []
    for line in lines[1:]:
        if not more:
            break
        body = line.strip()
        more = body.endswith("\\")
        body = body[:-1].rstrip() if more else body
        if body:
            words.append(body.replace("\\ ", " "))
    return words


def _run(command, cwd):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if result.returncode != 0:
        raise NoticeError("%s failed: %s" % (" ".join(command), result.stderr.decode("utf-8", "replace").strip()))
    if len(result.stdout) > MAX_TOOL_OUTPUT_BYTES:
        raise NoticeError("%s said more than %d bytes" % (" ".join(command), MAX_TOOL_OUTPUT_BYTES))
    return result.stdout.decode("utf-8", "surrogateescape")


def ninja_edge_inputs(ninja, build_dir, paths):
    """{path: [explicit and implicit inputs]} of the ninja edges that make the paths (order-only
    inputs left out: they are made before, not made into); a path no edge makes is absent."""
    out = {}
    paths = list(paths)
    # In batches as large as a command line safely takes: each query loads the whole graph.
    for start in range(0, len(paths), 1000):
        batch = paths[start:start + 1000]
        try:
            text = _run([ninja, "-C", build_dir, "-t", "query"] + batch, None)
        except NoticeError:
            # A path the graph does not know (a file a former build left): asked one by one, so
            # that the others still answer; an unknown one has no edge.
            text = ""
            for path in batch:
                try:
                    text += _run([ninja, "-C", build_dir, "-t", "query", path], None)
                except NoticeError:
                    pass
        current, section = None, None
        for line in text.splitlines():
            if not line.startswith(" "):
                current, section = line[:-1] if line.endswith(":") else line, None
            elif line.startswith("  input:"):
                section = "input"
                if line.split(":", 1)[1].strip() == "phony":
                    section = "phony"
                out.setdefault(current, [])
            elif line.startswith("  outputs:"):
                section = "outputs"
            elif section == "input" and line.startswith("    "):
                item = line[4:]
                if item.startswith("|| "):
                    continue
                if item.startswith("| "):
                    item = item[2:]
                out[current].append(item)
    return out


def is_under(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def is_elf(path):
    try:
        with open(path, "rb") as f:
            head = f.read(20)
    except OSError:
        return None
    if head[:4] != b"\x7fELF":
        return None
    return struct.unpack_from("<H", head, 16)[0]  # e_type: 1 relocatable, 2 executable, 3 shared


def is_shared_library(path):
    if is_elf(path) == 3:
        return True
    # libc.so and its kind: a linker script that points at the shared library.
    try:
        with open(path, "rb") as f:
            return f.read(64).lstrip().startswith(b"/* GNU ld script")
    except OSError:
        return False


def is_tool(path):
    return is_elf(path) == 2 or (is_elf(path) == 3 and os.access(path, os.X_OK) and ".so" not in os.path.basename(path))


def licence_files(folder):
    try:
        names = sorted(os.listdir(folder))
    except OSError:
        return []
    return [os.path.join(folder, n) for n in names
            if LICENCE_FILE.match(n) and os.path.splitext(n)[1].lower() not in CODE_SUFFIXES
            and os.path.isfile(os.path.join(folder, n))]


def way_back(package):
    """How a package's documentation left out by dpkg's path filters (as slim images keep only
    each package's copyright file) comes back: the last filter that matches a path decides, and
    what was left out comes only with the package unpacked again."""
    return ("Where dpkg's path filters thin /usr/share/doc, allow the package's documentation: a line "
            "'path-include=/usr/share/doc/%s/*' in a file of /etc/dpkg/dpkg.cfg.d/ read after the "
            "path-exclude, then 'apt-get install --reinstall %s'" % (package, package))


# One text to ship: where it comes from and the name it ships under.
Notice = collections.namedtuple("Notice", "source name")


class Resolver:
    """Which notices a file of the build calls for."""

    def __init__(self, own_folders, others_folders=(), dpkg_info="/var/lib/dpkg/info", doc_root="/usr/share/doc",
                 common_licences=COMMON_LICENCES):
        self.own = [os.path.realpath(f) for f in own_folders]
        # Folders of others inside ours: the unpacked frameworks and fonts in the checkout's .deps.
        self.others = [os.path.realpath(f) for f in others_folders]
        self.dpkg_info, self.doc_root, self.common_licences = dpkg_info, doc_root, common_licences
        self._lists = None
        self._owners = {}
        self._asked = set()
        self._shared = {}
        self._tree_notices = {}
        self._realpaths = {}
        self._licences = {}
        self._trees = {}

    def _real(self, path):
        if path not in self._realpaths:
            self._realpaths[path] = os.path.realpath(path)
        return self._realpaths[path]

    def _spellings(self, path):
        for candidate in (path, self._real(path)):
            # With /lib a link to /usr/lib, a package may list either spelling.
            yield candidate
            yield re.sub(r"^/usr/(lib|lib64|bin|sbin)/", r"/\1/", candidate)
            yield re.sub(r"^/(lib|lib64|bin|sbin)/", r"/usr/\1/", candidate)

    def _package_lists(self):
        """[(package, list file)] of the installed packages, in the order their lists sort."""
        if self._lists is None:
            try:
                names = sorted(n for n in os.listdir(self.dpkg_info) if n.endswith(".list"))
            except OSError:
                names = []
            self._lists = [(n[:-5].split(":")[0], os.path.join(self.dpkg_info, n)) for n in names]
        return self._lists

    def find_owners(self, paths):
        """Looks up the packages that own the paths, all in one reading of the packages' lists (the
        first list in order that names a spelling of a path owns it)."""
        wanted = {s.encode("utf-8", "surrogateescape") for p in paths for s in self._spellings(p)} - self._asked
        if not wanted:
            return
        self._asked |= wanted
        for package, name in self._package_lists():
            for found in wanted.intersection(read_bounded(name, MAX_LIST_BYTES).split(b"\n")):
                self._owners.setdefault(found.decode("utf-8", "surrogateescape"), package)

    def owner(self, path):
        self.find_owners([path])
        for spelling in self._spellings(path):
            if spelling in self._owners:
                return self._owners[spelling]
        return None

    def package_files(self, package):
        """Every path the installed package lists."""
        return [f for p, name in self._package_lists() if p == package
                for f in read_bounded(name, MAX_LIST_BYTES).decode("utf-8", "surrogateescape").splitlines()]

    def ships_shared_library(self, package):
        if package not in self._shared:
            self._shared[package] = any(SHARED_LIBRARY.search(f) for f in self.package_files(package))
        return self._shared[package]

    def package_notices(self, package):
        doc = os.path.join(self.doc_root, package)
        copyright_file = os.path.join(doc, "copyright")
        if not os.path.isfile(copyright_file):
            raise NoticeError("package %s has no copyright file at %s" % (package, copyright_file))
        notices = [Notice(copyright_file, "%s-copyright.txt" % package)]
        listed = set(self.package_files(package))

        def missing(path):
            # A file the package installs that is not there: its documentation was left out (a
            # dpkg path-exclude keeping only the copyright files), and with it what the README
            # says of the terms.
            return NoticeError("%s is not there, though package %s installs it: it tells which further "
                               "licences go with the package's files, so the package's documentation is "
                               "needed. %s" % (path, package, way_back(package)))

        for readme in ("README", "README.gz"):
            path = os.path.join(doc, readme)
            if not os.path.isfile(path):
                if path in listed:
                    raise missing(path)
                continue
            try:
                data = read_bounded(path, MAX_NOTICE_BYTES)
                if readme.endswith(".gz"):
                    with gzip.GzipFile(fileobj=io.BytesIO(data)) as z:
                        data = z.read(MAX_NOTICE_BYTES + 1)
            except (OSError, EOFError) as e:
                raise NoticeError("%s cannot be read (%s): it tells which further licences go with "
                                  "package %s's files" % (path, e, package))
            if len(data) > MAX_NOTICE_BYTES:
                raise NoticeError("%s unpacks to more than %d bytes" % (path, MAX_NOTICE_BYTES))
            text = data.decode("latin-1")
            for name in sorted(set(README_POINTER.findall(text))):
                pointed = os.path.join(doc, name)
                if os.path.isfile(pointed):
                    notices.append(Notice(pointed, "%s-%s.txt" % (package, name)))
                elif pointed in listed:
                    raise missing(pointed)
        return notices

    def _licence_files(self, folder):
        # Every file of a folder asks about the same folders above it: each listed once.
        if folder not in self._licences:
            self._licences[folder] = licence_files(folder)
        return self._licences[folder]

    def _nearest_licence(self, folder, stop):
        """The licence files of the nearest folder from `folder` up to (not including) `stop` that
        has any, each named after the folders from the outermost licensed one above it."""
        while folder not in (stop, "/", "") and is_under(folder, stop):
            found = self._licence_files(folder)
            if found:
                names = [os.path.basename(folder)]
                parent = os.path.dirname(folder)
                while parent not in (stop, "/", "") and self._licence_files(parent):
                    names.insert(0, os.path.basename(parent))
                    parent = os.path.dirname(parent)
                prefix = "-".join(names)
                return [Notice(f, "%s-%s%s" % (prefix, os.path.basename(f),
                                               "" if os.path.splitext(f)[1] else ".txt")) for f in found]
            folder = os.path.dirname(folder)
        return []

    def _package_tree(self, path):
        return self._tree_of(os.path.dirname(path))

    def _tree_of(self, folder):
        """The unpacked package tree (a folder with usr/share/doc) that holds `folder`, or None."""
        if folder in ("/", ""):
            return None
        if folder not in self._trees:
            self._trees[folder] = folder if os.path.isdir(os.path.join(folder, "usr", "share", "doc")) \
                else self._tree_of(os.path.dirname(folder))
        return self._trees[folder]

    def _package_tree_notices(self, tree, path):
        """The copyright files of an unpacked package tree, each text once (read once a tree)."""
        if tree not in self._tree_notices:
            doc = os.path.join(tree, "usr", "share", "doc")
            notices, seen = [], set()
            for package in sorted(os.listdir(doc)):
                copyright_file = os.path.join(doc, package, "copyright")
                if os.path.isfile(copyright_file):
                    content = read_bounded(copyright_file, MAX_NOTICE_BYTES)
                    if content not in seen:
                        seen.add(content)
                        notices.append(Notice(copyright_file, "%s-copyright.txt" % package))
            if not notices:
                raise NoticeError("the package tree %s holds no copyright file (for %s)" % (tree, path))
            self._tree_notices[tree] = notices
        return list(self._tree_notices[tree])

    def notices_for(self, path, how):
        """The notices that `path` calls for ([] for none); `how` is "compiled" (a source or
        header that a compile read), "linked" (a file the linker read) or "made from" (an input
        of a generated file)."""
        real = self._real(path)
        if any(is_under(real, own) for own in self.own) and not any(is_under(real, o) for o in self.others):
            return []
        if how != "compiled" and (is_shared_library(real) or is_tool(real)):
            return []
        tree = self._package_tree(real)
        if tree is not None:
            return self._package_tree_notices(tree, path) + self._nearest_licence(os.path.dirname(real), tree)
        package = self.owner(path)
        if package is not None:
            if how == "compiled" and self.ships_shared_library(package):
                return []  # the interface of a shared library of the system
            return self.package_notices(package)
        found = self._nearest_licence(os.path.dirname(real), "/")
        if not found:
            raise NoticeError("nothing says under which terms %s ships: no licence file beside it or in a "
                              "folder above it, and no package owns it" % path)
        return found


    def licence_texts(self, sources, chosen=()):
        """{Notice: [texts that point to it]} of the full licence texts in Debian's common-licenses
        folder that the texts at `sources` point to, and of the `chosen` ones (named by the README
        rather than by a notice), each shipping as NAME.txt. A recipient on another system has no
        such folder: a pointer into it says nothing there unless the text goes along. A pointed-to
        text that is not there stops the build, as a file of others without a notice does."""
        root = os.path.realpath(self.common_licences)
        wanted = {name: ["(chosen)"] for name in chosen}
        for source in sources:
            text = read_bounded(source, MAX_NOTICE_BYTES).decode("latin-1")
            names = COMMON_LICENCE_POINTER.findall(text)
            if len(names) != len(COMMON_LICENCES_NAMED.findall(text)):
                raise NoticeError("%s mentions Debian's common-licenses folder other than as 'common-licenses/NAME', "
                                  "so the licence text it means cannot be told and would not go along" % source)
            for name in names:
                wanted.setdefault(name, []).append(source)
        out = {}
        for name in sorted(wanted):
            path = os.path.join(self.common_licences, name)
            # Debian's GPL, LGPL and GFDL are links to a versioned text in the same folder.
            if not os.path.isfile(path) or not is_under(os.path.realpath(path), root):
                raise NoticeError("%s points to the licence text %s, which is not there: it is the only full "
                                  "text of those terms a recipient would have (package base-files installs "
                                  "Debian's common licences)" % (wanted[name][0], path))
            out[Notice(path, "%s.txt" % name)] = wanted[name]
        return out


def files_read(build_dir, ninja, linker_depfiles, deps_log=None):
    """{absolute path: how} of every file outside the build folder that went into the binaries
    whose linker dependency files are given: what the linker read, what each compile of ours read,
    and what each generated file was made from."""
    build_dir = os.path.realpath(build_dir)
    deps = read_deps_log(deps_log or os.path.join(build_dir, ".ninja_deps"))

    absolutes = {}

    def absolute(p):
        # The same headers come back from every compile: each name made absolute once.
        if p not in absolutes:
            absolutes[p] = os.path.normpath(p if os.path.isabs(p) else os.path.join(build_dir, p))
        return absolutes[p]

    inside = {}

    def in_build(p):
        if p not in inside:
            inside[p] = is_under(p, build_dir) or is_under(os.path.realpath(p), build_dir)
        return inside[p]

    def ninja_name(p):
        return os.path.relpath(p, build_dir) if is_under(p, build_dir) else p

    reads, seen = {}, set()
    frontier = []
    for depfile in linker_depfiles:
        if isinstance(depfile, tuple):  # (build folder path, "linked"): an edge's own inputs
            frontier.append((absolute(depfile[0]), "linked"))
            continue
        for p in read_depfile(depfile):
            frontier.append((absolute(p), "linked"))
    while frontier:
        todo = []
        for p, how in frontier:
            if in_build(p):
                if p not in seen:
                    seen.add(p)
                    todo.append(p)
            elif p not in reads or reads[p] == "compiled":
                # A file of outside: the first way it was reached stands, but "compiled" (a
                # header) never hides that it was also linked or made from.
                reads[p] = how
        frontier = []
        names = {ninja_name(p): p for p in todo}
        edges = ninja_edge_inputs(ninja, build_dir, names.keys()) if names else {}
        for name in names:
            for inp in edges.get(name, []):
                frontier.append((absolute(inp), "made from"))
            for inp in deps.get(name, []):
                frontier.append((absolute(inp), "compiled"))
    return reads


def required_notices(resolver, reads):
    """{Notice: [paths that call for it]} for the files read; a NoticeError names the first file
    with no notice."""
    out = {}
    resolver.find_owners(reads)
    for path in sorted(reads):
        for notice in resolver.notices_for(path, reads[path]):
            out.setdefault(notice, []).append(path)
    names = {}
    for notice in out:
        if names.setdefault(notice.name, notice.source) != notice.source:
            raise NoticeError("two notices would ship as %s: %s and %s" % (notice.name, names[notice.name], notice.source))
    return out
