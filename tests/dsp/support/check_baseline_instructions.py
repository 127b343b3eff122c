#!/usr/bin/env python3
"""Fails when a library would not run on the x86-64 baseline: every instruction that needs AVX
(any VEX- or EVEX-encoded one, any ymm or zmm register) must sit in a function built for
x86-64-v3, the versions the loader picks only on machines that have AVX2 and FMA. Also fails when
no such version exists, so the wide path cannot silently disappear from the build. The AVX-512
versions (members named ...Eight, which run only where WideChoice found AVX-512) count as wide.

usage: check_baseline_instructions.py LIBRARY [objdump]"""

import re
import subprocess
import sys

if len(sys.argv) < 2:
    sys.exit(__doc__)

library = sys.argv[1]
objdump = sys.argv[2] if len(sys.argv) > 2 else "objdump"
listing = subprocess.run([objdump, "-d", "--no-show-raw-insn", library], check=True, capture_output=True, text=True).stdout

function = None
wide_functions = set()
offenders = {}
for line in listing.splitlines():
    header = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
    if header:
        function = header.group(1)
        continue
    instruction = re.match(r"^\s+[0-9a-f]+:\s+(\S+)\s*(.*)$", line)
    if not instruction or function is None:
        continue
    mnemonic, operands = instruction.groups()
    needs_avx = mnemonic.startswith("v") or "%ymm" in operands or "%zmm" in operands
    if "arch_x86_64_v3" in function or re.search(r"[a-z]EightE", function):
        wide_functions.add(function)
    elif needs_avx:
        offenders.setdefault(function, mnemonic)

for function, mnemonic in sorted(offenders.items()):
    print(f"needs AVX outside an x86-64-v3 version: {function} ({mnemonic})")
if not wide_functions:
    print("no x86-64-v3 version in the library: the AVX2 path is missing")
print(f"{len(wide_functions)} x86-64-v3 versions, {len(offenders)} baseline functions needing AVX")
sys.exit(1 if offenders or not wide_functions else 0)
