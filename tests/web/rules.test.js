// The shogi rules module on its own, in Node.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");

const app = process.env.KILN_APP_SOURCE || path.join(__dirname, "../../assets/web/kiln-v0.1-20260929");
const R = require(path.join(app, "js/rules.js"));

const usiMoves = (sfen) => R.legalMoves(R.parseSfen(sfen)).map(R.moveToUsi).sort();
const movesFrom = (sfen, square) => usiMoves(sfen).filter((m) => m.startsWith(square));
const drops = (sfen, letter) => usiMoves(sfen).filter((m) => m.startsWith(letter + "*"));

test("move counts from the starting position match the published figures", () => {
    const start = R.startPosition();
    assert.equal(R.perft(start, 1), 30);
    assert.equal(R.perft(start, 2), 900);
    assert.equal(R.perft(start, 3), 25470);
});

test("positions read and written in the standard notation come back unchanged", () => {
    for (const sfen of [
        R.START_SFEN,
        "8k/6G2/9/7N1/9/9/9/9/4K4 b P 1",
        "l+R5nl/4g1k2/p1+Bpppsp1/6p1p/9/2P3P1P/PP1PPP3/1S5S1/LN1GKG1NL w RBG2Pgsn2p 34",
    ]) {
        assert.equal(R.toSfen(R.parseSfen(sfen)), sfen);
    }
    for (const bad of ["", "9/9/9 b - 1", "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNLL b - 1",
        "4k4/9/9/9/9/9/9/9/4K4 x - 1", "4k4/9/9/9/9/9/9/9/4K4 b 3Q 1", "4+k4/9/9/9/9/9/9/9/4K4 b - 1"]) {
        assert.throws(() => R.parseSfen(bad), bad);
    }
});

test("drops follow the placing rules", async (t) => {
    const cases = [
        {
            name: "no second unpromoted pawn in a file, none on the last rank",
            sfen: "4k4/9/9/9/9/9/4P4/9/4K4 b P 1",
            check: (sfen) => {
                const pawnDrops = drops(sfen, "P");
                assert.ok(!pawnDrops.some((m) => m[2] === "5"), "a pawn dropped beside the one on file 5");
                assert.ok(!pawnDrops.some((m) => m[3] === "a"), "a pawn dropped on the last rank");
                assert.ok(pawnDrops.includes("P*4e"));
                assert.equal(pawnDrops.length, 8 * 8); // eight files times ranks b..i
            },
        },
        {
            name: "a promoted pawn does not block a pawn drop in its file",
            sfen: "4k4/9/9/9/9/9/4+P4/9/4K4 b P 1",
            check: (sfen) => assert.ok(drops(sfen, "P").includes("P*5e")),
        },
        {
            name: "knights never on the last two ranks, lances never on the last one",
            sfen: "4k4/9/9/9/9/9/9/9/4K4 b NL 1",
            check: (sfen) => {
                assert.equal(drops(sfen, "N").length, 7 * 9 - 1);
                assert.ok(!drops(sfen, "N").some((m) => m[3] === "a" || m[3] === "b"));
                assert.equal(drops(sfen, "L").length, 8 * 9 - 1);
                assert.ok(drops(sfen, "L").includes("L*5b"));
            },
        },
        {
            name: "gote's last ranks are at the other edge",
            sfen: "4k4/9/9/9/9/9/9/9/4K4 w nl 1",
            check: (sfen) => {
                assert.ok(!drops(sfen, "N").some((m) => m[3] === "i" || m[3] === "h"));
                assert.ok(drops(sfen, "N").includes("N*5g"));
                assert.ok(!drops(sfen, "L").some((m) => m[3] === "i"));
            },
        },
        {
            name: "a pawn drop that mates is refused",
            sfen: "8k/6G2/9/7N1/9/9/9/9/4K4 b P 1",
            check: (sfen) => {
                assert.ok(!drops(sfen, "P").includes("P*1b"));
                assert.ok(drops(sfen, "P").includes("P*1c"));
            },
        },
        {
            name: "a pawn drop that checks but leaves an escape is allowed",
            sfen: "8k/9/9/7N1/9/9/9/9/4K4 b P 1",
            check: (sfen) => assert.ok(drops(sfen, "P").includes("P*1b")),
        },
        {
            name: "a pawn drop is allowed when another piece can take the pawn",
            sfen: "7sk/6G2/9/7N1/9/9/9/9/4K4 b P 1",
            check: (sfen) => assert.ok(drops(sfen, "P").includes("P*1b")),
        },
        {
            name: "mating with a pawn moved on the board is allowed",
            sfen: "8k/6G2/8P/7N1/9/9/9/9/4K4 b - 1",
            check: (sfen) => {
                assert.ok(usiMoves(sfen).includes("1c1b"));
                const after = R.applyMove(R.parseSfen(sfen), R.findMove(R.parseSfen(sfen), "1c1b"));
                assert.equal(R.status(after), "checkmate");
            },
        },
    ];
    for (const c of cases) await t.test(c.name, () => c.check(c.sfen));
});

test("promotion is forced where the piece could not move again and offered in the zone", async (t) => {
    const cases = [
        { name: "pawn to the last rank", sfen: "k8/4P4/9/9/9/9/9/9/8K b - 1", from: "5b", moves: ["5b5a+"] },
        { name: "knight to the second rank", sfen: "k8/9/9/4N4/9/9/9/9/8K b - 1", from: "5d", moves: ["5d4b+", "5d6b+"] },
        {
            name: "lance: optional on the second rank, forced on the last",
            sfen: "k8/9/4L4/9/9/9/9/9/8K b - 1", from: "5c", moves: ["5c5a+", "5c5b", "5c5b+"],
        },
        {
            name: "silver entering the zone",
            sfen: "k8/9/9/4S4/9/9/9/9/8K b - 1", from: "5d",
            moves: ["5d4c", "5d4c+", "5d4e", "5d5c", "5d5c+", "5d6c", "5d6c+", "5d6e"],
        },
        {
            name: "silver leaving the zone may still promote",
            sfen: "k8/9/4S4/9/9/9/9/9/8K b - 1", from: "5c",
            moves: ["5c4b", "5c4b+", "5c4d", "5c4d+", "5c5b", "5c5b+", "5c6b", "5c6b+", "5c6d", "5c6d+"],
        },
        { name: "gold never promotes", sfen: "k8/9/4G4/9/9/9/9/9/8K b - 1", from: "5c", moves: ["5c4b", "5c4c", "5c5b", "5c5d", "5c6b", "5c6c"] },
        { name: "gote's pawn to its last rank", sfen: "8k/9/9/9/9/9/9/4p4/K8 w - 1", from: "5h", moves: ["5h5i+"] },
        {
            name: "bishop crossing the zone",
            sfen: "k8/9/9/9/9/9/9/9/B7K b - 1", from: "9i",
            moves: ["9i1a", "9i1a+", "9i2b", "9i2b+", "9i3c", "9i3c+", "9i4d", "9i5e", "9i6f", "9i7g", "9i8h"],
        },
    ];
    for (const c of cases) await t.test(c.name, () => assert.deepEqual(movesFrom(c.sfen, c.from), [...c.moves].sort()));
});

test("a king never moves into check nor stays in it", async (t) => {
    const cases = [
        {
            name: "step aside, take the checker or interpose by a drop",
            sfen: "k3r4/9/9/9/8B/9/9/9/4K4 b G 1",
            moves: ["1e5a", "1e5a+", "5i4h", "5i4i", "5i6h", "5i6i",
                "G*5b", "G*5c", "G*5d", "G*5e", "G*5f", "G*5g", "G*5h"],
        },
        { name: "a piece pinned to its king keeps to the line", sfen: "k3r4/9/9/9/9/9/9/4S4/4K4 b - 1", from: "5h", moves: ["5h5g"] },
        { name: "the only escape is to take the unguarded checker", sfen: "4k4/9/9/9/9/9/9/4g4/4K4 b - 1", moves: ["5i5h"] },
        { name: "the king may not step onto a square a knight attacks", sfen: "4k4/9/9/9/9/4n4/9/9/4K4 b - 1", from: "5i", moves: ["5i4i", "5i5h", "5i6i"] },
    ];
    for (const c of cases) {
        await t.test(c.name, () => {
            const got = c.from ? movesFrom(c.sfen, c.from) : usiMoves(c.sfen);
            assert.deepEqual(got, [...c.moves].sort());
        });
    }
});

test("mate and its near misses", async (t) => {
    const cases = [
        { name: "gold guarded by a pawn mates", sfen: "4k4/9/9/9/9/9/4p4/4g4/4K4 b - 1", status: "checkmate" },
        { name: "mate by the gold in front of the king", sfen: "4k4/4G4/4P4/9/9/9/9/9/4K4 w - 1", status: "checkmate" },
        { name: "a cornered king checked along its rank", sfen: "k8/9/9/9/9/9/1s7/9/K7r b - 1", status: "checkmate" },
        { name: "the same check, with a gold in hand to interpose", sfen: "k8/9/9/9/9/9/1s7/9/K7r b G 1", status: "play" },
        { name: "no legal move without check still ends the game", sfen: "k8/9/9/9/9/9/1s7/2g6/K8 b - 1", status: "stuck" },
    ];
    for (const c of cases) await t.test(c.name, () => assert.equal(R.status(R.parseSfen(c.sfen)), c.status));
});
