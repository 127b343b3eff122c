#!/usr/bin/env python3
"""Compiles the game's music scores (assets/music/*.txt) into the C++ tables of BimsyMusic.h.

Song scores (main_song.txt, scene_song.txt) are written in steps of a grid:

    grid 120            step length in ms (sticky; may change anywhere)
    bar 1920 from 1920  bar length and the time of a bar line, for the '|' checks
    def NAME { ... }    a phrase, expanded where NAME (or NAME^N, transposed N semitones) stands
    track N             the following tokens belong to track N (cursor at 0, volume 15, kind 0)

Tokens inside a track or phrase:

    D5:2       note D5 for 2 steps (':1' may be left out); C4 is MIDI 60, sharps '#', flats 'b'
    D5:2=706   the same with an explicit length in ms
    D5:2/B4    D5 for all but the last step, then a faint B4 (the echo of the note before) for
               one step at the echo volume: the single-voice echo of the old consoles
    r:4        rest for 4 steps
    K S H      drum hits of kinds 4, 5, 6 (a thump, a snare, a hat) with note 0
    n8         tonal noise with period index 8 (kind as set, 3 by default on noise tracks)
    vN kN      volume 0..15 and kind for the notes that follow
    evN        volume of the echo tails (5 unless set)
    lenN       every following note lasts N ms (len0: the step length less the gap)
    gapN       notes end N ms before their step does
    shiftN     notes sound N ms after the cursor (the cursor itself does not move)
    @MS @+MS   cursor to an absolute time, or forward
    |          bar check: the cursor must stand on a bar line
    [ ... ]xN  repeat N times
    copy T A B the notes of track T (written above) that start in [A, B) ms, each with this
               track's shift, volume, kind and length (when set)

Beat tables (beat_loop.txt): 'table VARIANT VOICE' then 32 steps, each a note or '-' (rest);
'|' is ignored. The King-show jingle (king_show_jingle.txt) is described in that file.
"""

import argparse
import math
import re
import sys

NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
SEMITONES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


class ScoreError(Exception):
    pass


def midi_of(name, where):
    m = NOTE_RE.match(name)
    if not m:
        raise ScoreError(f"{where}: '{name}' is not a note")
    letter, accidental, octave = m.groups()
    value = (int(octave) + 1) * 12 + SEMITONES[letter.lower()]
    value += {"#": 1, "b": -1, "": 0}[accidental]
    if not 0 <= value <= 127:
        raise ScoreError(f"{where}: '{name}' is out of range")
    return value


def hz_of_midi(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def strip_comments(text):
    """A comment runs from a '#' that starts a word to the end of the line ('F#5' is a note)."""
    return "\n".join(re.sub(r"(^|\s)#.*$", "", line) for line in text.splitlines())


def tokenize(text):
    return re.findall(r"\{|\}|\[|\]x\d+|\]|[^\s\[\]\{\}]+", strip_comments(text))


# ---------------------------------------------------------------------------------------------
# Songs


class Track:
    def __init__(self, number, grid):
        self.number = number
        self.notes = []
        self.cursor = 0
        self.grid = grid
        self.volume = 15
        self.kind = 0
        self.gap = 0
        self.length = 0
        self.shift = 0
        self.echo_volume = 5


class SongCompiler:
    def __init__(self, path):
        self.path = path
        self.phrases = {}
        self.tracks = {}
        self.grid = 120
        self.bar = None
        self.bar_origin = 0

    def fail(self, message):
        raise ScoreError(f"{self.path}: {message}")

    def compile(self, text):
        tokens = tokenize(text)
        i = 0
        track = None
        while i < len(tokens):
            tok = tokens[i]
            if tok == "song":
                i += 2
            elif tok == "grid" and track is None:
                self.grid = int(tokens[i + 1])
                i += 2
            elif tok == "bar":
                self.bar = int(tokens[i + 1])
                if i + 3 < len(tokens) and tokens[i + 2] == "from":
                    self.bar_origin = int(tokens[i + 3])
                    i += 4
                else:
                    i += 2
            elif tok == "def":
                name = tokens[i + 1]
                if tokens[i + 2] != "{":
                    self.fail(f"phrase {name} must open with '{{'")
                body, i = self.block(tokens, i + 3)
                self.phrases[name] = body
            elif tok == "track":
                number = int(tokens[i + 1])
                if number in self.tracks:
                    self.fail(f"track {number} is written twice")
                track = Track(number, self.grid)
                self.tracks[number] = track
                i += 2
            else:
                if track is None:
                    self.fail(f"'{tok}' outside a track")
                body, i = self.statement(tokens, i)
                self.play(track, body, 0, 0)
        return self.tracks

    def block(self, tokens, i):
        depth = 1
        start = i
        while i < len(tokens):
            if tokens[i] == "{":
                depth += 1
            elif tokens[i] == "}":
                depth -= 1
                if depth == 0:
                    return tokens[start:i], i + 1
            i += 1
        self.fail("unclosed '{'")

    def statement(self, tokens, i):
        """One token, or a whole bracketed repeat with its body."""
        if tokens[i] == "copy":
            return tokens[i:i + 4], i + 4
        if tokens[i] != "[":
            return [tokens[i]], i + 1
        depth = 0
        start = i
        while i < len(tokens):
            if tokens[i] == "[":
                depth += 1
            elif tokens[i].startswith("]"):
                depth -= 1
                if depth == 0:
                    return tokens[start:i + 1], i + 1
            i += 1
        self.fail("unclosed '['")

    def play(self, track, tokens, transpose, depth):
        if depth > 32:
            self.fail("phrases nest too deep")
        i = 0
        while i < len(tokens):
            tok = tokens[i]
            if tok == "[":
                body, end = self.matching(tokens, i)
                count = int(tokens[end][2:])
                for _ in range(count):
                    self.play(track, body, transpose, depth + 1)
                i = end + 1
                continue
            if tok == "copy":
                self.copy(track, int(tokens[i + 1]), int(tokens[i + 2]), int(tokens[i + 3]))
                i += 4
                continue
            self.token(track, tok, transpose, depth)
            i += 1

    def matching(self, tokens, i):
        depth = 0
        for j in range(i, len(tokens)):
            if tokens[j] == "[":
                depth += 1
            elif tokens[j].startswith("]"):
                depth -= 1
                if depth == 0:
                    if tokens[j] == "]":
                        self.fail("a repeat needs a count: ']xN'")
                    return tokens[i + 1:j], j
        self.fail("unclosed '['")

    def token(self, track, tok, transpose, depth):
        where = f"{self.path} track {track.number} at {track.cursor} ms"
        name, _, amount = tok.partition("^")
        if name in self.phrases:
            self.play(track, self.phrases[name], transpose + (int(amount) if amount else 0), depth + 1)
            return
        if tok == "|":
            if self.bar and (track.cursor - self.bar_origin) % self.bar != 0:
                raise ScoreError(f"{where}: not on a bar line")
            return
        if tok.startswith("@+"):
            track.cursor += int(tok[2:])
            return
        if tok.startswith("@"):
            track.cursor = int(tok[1:])
            return
        for prefix, attribute in (("len", "length"), ("gap", "gap"), ("shift", "shift"), ("grid", "grid")):
            if tok.startswith(prefix) and tok[len(prefix):].lstrip("-").isdigit():
                setattr(track, attribute, int(tok[len(prefix):]))
                return
        if re.fullmatch(r"ev\d+", tok):
            track.echo_volume = int(tok[2:])
            return
        if re.fullmatch(r"v\d+", tok):
            track.volume = int(tok[1:])
            if track.volume > 15:
                raise ScoreError(f"{where}: volume above 15")
            return
        if re.fullmatch(r"k\d+", tok):
            track.kind = int(tok[1:])
            return
        self.note(track, tok, transpose, where)

    def copy(self, track, source, start, end):
        if source not in self.tracks or source == track.number:
            self.fail(f"track {track.number}: copy needs a track written above, not {source}")
        for s, length, value, _, _ in self.tracks[source].notes:
            if start <= s < end:
                track.notes.append((s + track.shift, track.length or length, value, track.volume, track.kind))

    def note(self, track, tok, transpose, where):
        head, _, explicit = tok.partition("=")
        head, _, tail = head.partition("/")
        pitch, _, steps = head.partition(":")
        steps = int(steps) if steps else 1
        if tail:
            if steps < 2 or explicit:
                raise ScoreError(f"{where}: an echo tail needs a note of two steps or more and no set length")
            self.note(track, f"{pitch}:{steps - 1}", transpose, where)
            volume = track.volume
            track.volume = track.echo_volume
            self.note(track, f"{tail}:1", transpose, where)
            track.volume = volume
            return
        duration = steps * track.grid
        if pitch != "r":
            kind = track.kind
            if pitch in ("K", "S", "H"):
                value, kind = 0, {"K": 4, "S": 5, "H": 6}[pitch]
            elif re.fullmatch(r"n\d+", pitch):
                value = int(pitch[1:])
                if value > 15:
                    raise ScoreError(f"{where}: noise period index above 15")
            else:
                value = midi_of(pitch, where) + transpose
            length = int(explicit) if explicit else (track.length or duration - track.gap)
            if length <= 0:
                raise ScoreError(f"{where}: '{tok}' has no length")
            track.notes.append((track.cursor + track.shift, length, value, track.volume, kind))
        track.cursor += duration


# ---------------------------------------------------------------------------------------------
# Beat tables

VARIANTS = ["normal", "drive", "fever", "result"]


def compile_beats(path, text):
    tables = {}
    tokens = [t for t in tokenize(text) if t != "|"]
    i = 0
    while i < len(tokens):
        if tokens[i] != "table":
            raise ScoreError(f"{path}: expected 'table', found '{tokens[i]}'")
        variant, voice = tokens[i + 1], int(tokens[i + 2])
        if variant not in VARIANTS or not 0 <= voice <= 2:
            raise ScoreError(f"{path}: no table '{variant} {voice}'")
        steps = tokens[i + 3:i + 35]
        if len(steps) != 32 or "table" in steps:
            raise ScoreError(f"{path}: table {variant} {voice} needs 32 steps")
        where = f"{path} table {variant} {voice}"
        tables[(variant, voice)] = [0.0 if s == "-" else hz_of_midi(midi_of(s, where)) for s in steps]
        i += 35
    missing = [(v, n) for v in VARIANTS for n in range(3) if (v, n) not in tables]
    if missing:
        raise ScoreError(f"{path}: tables missing: {missing}")
    return tables


# ---------------------------------------------------------------------------------------------
# The King-show jingle

VOICES = {"P0": 0, "P1": 1, "TRI": 2, "NOI": 3}


def jingle_options(words, where):
    options, flags = {}, set()
    for w in words:
        if "=" in w:
            key, value = w.split("=", 1)
            options[key] = value
        else:
            flags.add(w)
    unknown = flags - {"sustain", "music", "single", "accent", "glide", "hit"}
    if unknown:
        raise ScoreError(f"{where}: unknown flags {sorted(unknown)}")
    return options, flags


def pitch_hz(word, where):
    if word == "-":
        return 440.0
    try:
        return float(word)
    except ValueError:
        return hz_of_midi(midi_of(word, where))


def jingle_event(voice, start, length, hz, volume, options, flags, role):
    glide = options.get("glide")
    return {
        "voice": voice, "start": start, "length": length, "frequency": hz, "volume": volume,
        "duty": float(options.get("duty", 0.5)), "rate": float(options.get("rate", 1.0)),
        "sustain": "sustain" in flags,
        "glide": pitch_hz(glide, "glide") if glide else 0.0,
        "glidevol": float(options.get("glidevol", -1.0)),
        "music": "music" in flags, "role": role,
    }


def compile_jingle(path, text):
    events = []
    lines = [l.split() for l in strip_comments(text).splitlines()]
    lines = [l for l in lines if l]
    step = 0.1
    i = 0
    while i < len(lines):
        words = lines[i]
        where = f"{path} line '{' '.join(words)}'"
        head = words[0]
        if head == "step":
            step = float(words[1])
            i += 1
        elif head in ("table", "echo", "events"):
            body = []
            i += 1
            while i < len(lines) and lines[i][0] != "end":
                body.append(lines[i])
                i += 1
            if i == len(lines):
                raise ScoreError(f"{where}: no 'end'")
            i += 1
            if head == "table":
                voice = VOICES[words[2]]
                options, flags = jingle_options(words[3:], where)
                gap = float(options.get("gap", 0.02))
                for b in body:
                    start, steps, note = int(b[0]), int(b[1]), b[2]
                    events.append(jingle_event(voice, start * step, steps * step - gap, pitch_hz(note, where),
                                               float(options["volume"]), options, flags, "table"))
            elif head == "echo":
                voice = VOICES[words[1]]
                options, flags = jingle_options(words[2:], where)
                for b in body:
                    events.append(jingle_event(voice, float(b[0]), float(options["length"]), pitch_hz(b[1], where),
                                               float(b[2]), options, flags, "table"))
            else:
                for b in body:
                    bwhere = f"{path} event '{' '.join(b)}'"
                    options, flags = jingle_options(b[5:], bwhere)
                    role = next((r for r in ("single", "accent", "glide", "hit") if r in flags), None)
                    if role is None:
                        role = ("single" if "music" in flags else "hit" if b[0] == "NOI"
                                else "glide" if "glide" in options else "accent")
                    events.append(jingle_event(VOICES[b[0]], float(b[1]), float(b[2]), pitch_hz(b[3], bwhere),
                                               float(b[4]), options, flags, role))
        elif head == "sweep":
            voice = VOICES[words[1]]
            options, flags = jingle_options(words[2:], where)
            count = int(options["count"])
            for n in range(count):
                hz = float(options["from"]) * 2.0 ** (float(options["octaves"]) * n / count)
                events.append(jingle_event(voice, float(options["start"]) + float(options["spacing"]) * n,
                                           float(options["length"]), hz, float(options["volume"]),
                                           options, flags, "table"))
            i += 1
        else:
            raise ScoreError(f"{where}: unknown section '{head}'")
    events.sort(key=lambda e: e["start"])
    return events


# ---------------------------------------------------------------------------------------------
# Output


def cpp_double(x):
    return repr(float(x))


def cpp_float(x):
    text = repr(float(x))
    return text + "f"


def write_cpp(out, songs, beats, jingle):
    w = out.append
    w("// Generated by tools/music/compile_music.py from assets/music/: edit the scores, not this file.")
    w('#include "BimsyMusic.h"')
    w("")
    w("namespace morva::music")
    w("{")
    w("namespace")
    w("{")
    for song, tracks in songs:
        for number, track in sorted(tracks.items()):
            w(f"const SongNote {song}Track{number}[] = {{")
            for start, length, value, volume, kind in track:
                w(f"    {{ {start}, {length}, {value}, {volume}, {kind}, 0 }},")
            w("};")
    w("} // namespace")
    w("")
    w("const SongBook storedSongs = {")
    for song, tracks in songs:
        w("    {")
        for number in sorted(tracks):
            w(f"        {{ {song}Track{number}, {len(tracks[number])} }},")
        w("    },")
    w("};")
    w("")
    w("const double beatTables[4][3][beatSteps] = {")
    for variant in VARIANTS:
        w(f"    {{ // {variant}")
        for voice in range(3):
            w("        { " + ", ".join(cpp_double(x) for x in beats[(variant, voice)]) + " },")
        w("    },")
    w("};")
    w("")
    w("const JingleEvent kingShowJingle[] = {")
    for e in jingle:
        w(f"    {{ {e['voice']}, {cpp_double(e['start'])}, {cpp_double(e['length'])}, {cpp_double(e['frequency'])}, "
          f"{cpp_float(e['volume'])}, {cpp_float(e['duty'])}, {cpp_float(e['rate'])}, "
          f"{'true' if e['sustain'] else 'false'}, {cpp_double(e['glide'])}, {cpp_float(e['glidevol'])}, "
          f"{'true' if e['music'] else 'false'}, JingleRole::{e['role']} }},")
    w("};")
    w(f"const int kingShowJingleCount = {len(jingle)};")
    w("")
    w("} // namespace morva::music")


def song_tracks(path, expected):
    with open(path, encoding="utf-8") as f:
        tracks = SongCompiler(path).compile(f.read())
    if sorted(tracks) != list(range(expected)):
        raise ScoreError(f"{path}: tracks 0..{expected - 1} expected, found {sorted(tracks)}")
    # Stored sorted by start; notes that start together keep their written order.
    return {n: sorted(t.notes, key=lambda note: note[0]) for n, t in tracks.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--main", required=True)
    parser.add_argument("--scene", required=True)
    parser.add_argument("--beats", required=True)
    parser.add_argument("--jingle", required=True)
    parser.add_argument("--out", required=True, help="the C++ source to write")
    parser.add_argument("--summary", action="store_true", help="print each track's count and span")
    args = parser.parse_args()
    try:
        songs = [("main", song_tracks(args.main, 6)), ("scene", song_tracks(args.scene, 4))]
        with open(args.beats, encoding="utf-8") as f:
            beats = compile_beats(args.beats, f.read())
        with open(args.jingle, encoding="utf-8") as f:
            jingle = compile_jingle(args.jingle, f.read())
    except (ScoreError, KeyError, ValueError, IndexError) as e:
        print(f"compile_music: {e}", file=sys.stderr)
        return 1
    if args.summary:
        for song, tracks in songs:
            for n, notes in sorted(tracks.items()):
                print(f"{song} {n}: {len(notes)} notes, {notes[0][0]} .. {notes[-1][0]}, "
                      f"ends by {max(s + l for s, l, *_ in notes)}; first {notes[0]}")
        print(f"jingle: {len(jingle)} events")
    lines = []
    write_cpp(lines, songs, beats, jingle)
    text = "\n".join(lines) + "\n"
    try:
        with open(args.out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
