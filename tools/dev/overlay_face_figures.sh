#!/usr/bin/env bash
# The game overlay's face in three figures: its public methods (and those nothing outside the
# overlay's own files names), the lines of its header, and the translation units that include
# the header directly or through other headers.
#
#   tools/dev/overlay_face_figures.sh [BUILD_DIR]     (default: build; run after a build)
#
# Public methods come from clang's reading of the class (constructors and destructor count,
# compiler-made members do not). The includers come from the build's dependency files, so the
# figure is what the last build compiled. "Unused" is a name that appears as a call
# (`.name`, `->name`, `::name`) in no file outside game/BimsyOverlay* and game/BimsyGame* (the
# face and the game behind it).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
header="$root/game/BimsyOverlay.h"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Our sources may compile in batches (cmake/Unity.cmake): the object that compiles the overlay is
# then the batch file's, whose sources are found by their include lines.
object=$(ninja -C "$build" -t targets all | grep -o '^game/CMakeFiles/[^:]*/BimsyOverlay\.cpp\.o' | head -1 || true)
if [[ -z "$object" ]]; then
    batch=$(cd "$build" && grep -l '/BimsyOverlay\.cpp"' $(find game -path '*_batches/batch_*.cpp') | head -1)
    object=$(ninja -C "$build" -t targets all | grep -o "^[^:]*/$(basename "$(dirname "$batch")")/$(basename "$batch")\.o" | head -1)
fi
flagsOf() { (cd "$build" && ninja -t commands "$1" | tail -1 | sed -e 's|^.*/c++ ||' -e 's| -MD .*||' -e 's| -o .*||' -e 's| -c .*||'); }
flags=$(flagsOf "$object")
echo '#include "BimsyOverlayViews.h"' > "$work/face.cpp"
(cd "$build" && eval clang++ $flags -fsyntax-only -Wno-everything -Xclang -ast-dump -Xclang -ast-dump-filter \
     -Xclang morva::BimsyOverlay "$work/face.cpp") > "$work/ast.txt"

python3 - "$work/ast.txt" "$root" <<'PY'
import re, sys, pathlib
ast, root = sys.argv[1], pathlib.Path(sys.argv[2])
access, public = None, []
for line in open(ast):
    if line.startswith("Dumping") and public:
        break  # the class itself comes first; what follows are other declarations
    m = re.match(r"^[|`]-(\w+)", line)
    if not m:
        continue
    kind = m.group(1)
    if kind == "AccessSpecDecl":
        access = line.split()[-1]
    elif kind in ("CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl") and " implicit " not in line:
        name = line.split(" '")[0].split()[-1]
        if access == "public":
            public.append(name)
own = re.compile(r"^game/Bimsy(Overlay|Game)\w*\.(h|cpp)$")
texts = [p.read_text(errors="replace") for d in ("coffee", "ui", "game", "tests", "tools", "engine")
         for p in (root / d).rglob("*") if p.suffix in (".h", ".cpp") and not own.match(str(p.relative_to(root)))]
unused = sorted({n for n in public if n not in ("BimsyOverlay", "~BimsyOverlay")
                 and not any(re.search(r"(\.|->|::)\s*" + re.escape(n) + r"\b", t) for t in texts)})
print(f"public methods of BimsyOverlay: {len(public)}")
print(f"public methods named nowhere outside its own files: {len(unused)}" + (f" ({' '.join(unused)})" if unused else ""))
PY
echo "lines of game/BimsyOverlay.h: $(wc -l < "$header")"
objects=$(cd "$build" && ninja -t deps | awk '/^[^ \t].*: #deps/ { obj = $1; sub(/:$/, "", obj) } /BimsyOverlay\.h$/ { print obj }' | sort -u)
# A batch's object counts each of its sources that reaches the header, asked of the compiler one by one.
units=$(for o in $objects; do
    if [[ "$o" != *_batches/batch_*.cpp.o ]]; then echo "$o"; continue; fi
    b=$(cd "$build" && realpath "$(ninja -t query "$o" | awk '/input:/ { getline; print $NF; exit }')")
    oflags=$(flagsOf "$o")
    for src in $(sed -n 's|^#include "\(.*\)"$|\1|p' "$b"); do
        path=$(cd "$(dirname "$b")" && realpath "$src")
        (cd "$build" && eval c++ $oflags -M -MG "$path" 2>/dev/null) | grep 'BimsyOverlay\.h' >/dev/null && echo "${path#$root/}"
    done
done | sort -u)
echo "translation units including BimsyOverlay.h: $(printf '%s\n' "$units" | grep -c . || true)"
if [[ "${VERBOSE:-0}" == 1 ]]; then printf '  %s\n' $units; fi
