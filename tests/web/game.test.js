// The game record, the computer opponent and the URL switches, in Node.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");

const app = process.env.KILN_APP_SOURCE || path.join(__dirname, "../../assets/web/kiln-v0.1-20260929");
const R = require(path.join(app, "js/rules.js"));
const { Match } = require(path.join(app, "js/match.js"));
const C = require(path.join(app, "js/computer.js"));
const { Play } = require(path.join(app, "js/play.js"));
const switches = require(path.join(app, "js/switches.js"));
const L = require(path.join(app, "js/layout.js"));
const Input = require(path.join(app, "js/input.js"));

function playAll(match, usiList) {
    for (const usi of usiList) {
        assert.equal(match.result, null, "the game ended before " + usi);
        assert.ok(match.play(R.findMove(match.position, usi)), usi + " was refused");
    }
}

test("a game ends on the fourth repetition", async (t) => {
    await t.test("as a draw when nobody kept checking", () => {
        const match = new Match();
        const shuffle = ["5i5h", "5a5b", "5h5i", "5b5a"];
        playAll(match, [...shuffle, ...shuffle]);
        playAll(match, shuffle.slice(0, 3));
        assert.equal(match.result, null); // the start position has been seen three times
        playAll(match, shuffle.slice(3));
        assert.deepEqual(match.result, { winner: null, reason: "repetition" });
        assert.equal(match.legal.length, 0);
    });
    await t.test("as a loss for the side that checked with every move", () => {
        const match = new Match("R7k/9/9/9/9/9/9/9/4K4 w - 1");
        const cycle = ["1a1b", "9a9b", "1b1a", "9b9a"];
        playAll(match, [...cycle, ...cycle, ...cycle.slice(0, 3)]);
        assert.equal(match.result, null);
        playAll(match, cycle.slice(3));
        assert.deepEqual(match.result, { winner: R.WHITE, reason: "perpetual" });
    });
});

test("the game record refuses moves that are not legal now", () => {
    const match = new Match();
    assert.equal(match.play(R.makeMove(R.parseSquare("5a"), R.parseSquare("5b"), false)), false); // gote's piece
    assert.equal(match.play(R.makeMove(R.parseSquare("7g"), R.parseSquare("7e"), false)), false); // two steps
    assert.equal(match.moves.length, 0);
    assert.ok(match.play(R.findMove(match.position, "7g7f")));
    assert.equal(match.texts[0], "▲７六歩(77)");
});

test("the computer", async (t) => {
    await t.test("mates in one when it can", () => {
        for (const seed of [1, 2, 3]) {
            const pos = R.parseSfen("4k4/9/4P4/9/9/9/9/9/4K4 b G 1");
            const answer = C.chooseMove(pos, { seed });
            assert.equal(R.moveToUsi(answer.move), "G*5b");
            assert.equal(R.status(R.applyMove(pos, answer.move)), "checkmate");
        }
    });
    await t.test("takes a piece left unguarded", () => {
        const pos = R.parseSfen("4k4/9/6r2/9/9/9/9/9/B3K4 b - 1");
        assert.match(R.moveToUsi(C.chooseMove(pos, { seed: 5 }).move), /^9i3c\+?$/);
    });
    await t.test("escapes a mate threat rather than grabbing material", () => {
        // Gote threatens G*5h mate; the pawn on 1c is free to take, but the king must see to it.
        const pos = R.parseSfen("4k4/9/8p/9/9/9/4p4/9/4K3L b g 1");
        const reply = C.chooseMove(pos, { seed: 9 }).move;
        const after = R.applyMove(pos, reply);
        const mate = R.legalMoves(after).some((m) => R.status(R.applyMove(after, m)) === "checkmate");
        assert.equal(mate, false, "after " + R.moveToUsi(reply) + " a dropped gold still mates");
    });
    await t.test("answers only with legal moves, for both sides, and has none to give when mated", () => {
        let pos = R.startPosition();
        for (let ply = 0; ply < 12; ++ply) {
            const answer = C.chooseMove(pos, { seed: 100 + ply });
            assert.ok(R.legalMoves(pos).includes(answer.move), "ply " + ply);
            pos = R.applyMove(pos, answer.move);
        }
        assert.equal(C.chooseMove(R.parseSfen("4k4/9/9/9/9/9/4p4/4g4/4K4 b - 1")), null);
    });
    await t.test("spends no more positions than its budget, and a seed still gives one move", () => {
        // Busy middle games with full hands (drops everywhere), where a search runs out of budget.
        const busy = [
            "lnsg4+P/9/1p1pBk3/2G1pppr1/3N4p/p3P1S2/1P1P1PPBP/P1PK1S3/+r2G3NL w SLgnl2p 88",
            "ln1g1g1nl/1r1s1k3/p1pppp1pp/6p2/1p7/2P3P2/PPSPPP1PP/1B5R1/LN1GKGSNL b Bsp 23",
            "l2g3nl/2s2kg2/p1npppsp1/2p3p1p/1r7/2P1P1P1P/PPSP1P3/2G4R1/LN2KGSNL w BPbp 40",
        ];
        for (const sfen of busy) {
            const pos = R.parseSfen(sfen);
            for (const budget of [500, 5000, C.BUDGET]) {
                const first = C.chooseMove(pos, { seed: 3, budget });
                assert.ok(first.positions <= budget, sfen + ": " + first.positions + " of " + budget);
                assert.ok(R.legalMoves(pos).includes(first.move));
                assert.equal(C.chooseMove(pos, { seed: 3, budget }).move, first.move, "the same seed gave another move");
            }
        }
        // What the tests above expect holds within a small budget too.
        assert.equal(R.moveToUsi(C.chooseMove(R.parseSfen("4k4/9/4P4/9/9/9/9/9/4K4 b G 1"), { seed: 1, budget: 2000 }).move), "G*5b");
        assert.match(R.moveToUsi(C.chooseMove(R.parseSfen("4k4/9/6r2/9/9/9/9/9/B3K4 b - 1"), { seed: 5, budget: 2000 }).move), /^9i3c\+?$/);
    });
});

test("the running game hands the turn to the computer and holds it while paused", () => {
    const timers = [];
    const host = {
        setTimeout: (f) => { timers.push(f); return timers.length; },
        clearTimeout: (id) => { timers[id - 1] = null; },
        changed: () => {},
        played: () => {},
    };
    const play = new Play(host, false, 7);
    assert.equal(timers.length, 0, "the player moves first");
    assert.ok(play.play(R.findMove(play.match.position, "2g2f")));
    assert.ok(play.thinking);
    play.setPaused(true);
    assert.equal(timers.filter(Boolean).length, 0, "a pause cancels the computer's turn");
    assert.equal(play.statusText(), "Paused");
    play.setPaused(false);
    const pending = timers.filter(Boolean);
    assert.equal(pending.length, 1);
    pending[0]();
    assert.equal(play.match.moves.length, 2);
    assert.equal(play.match.position.side, R.BLACK);
    assert.equal(play.statusText(), "Your move");
});

// A game with the player to move and the pointer input on it, in logical view coordinates.
function board(sfen) {
    const host = { setTimeout: () => 1, clearTimeout: () => {}, changed: () => {}, played: () => {} };
    const play = new Play(host, false, 1);
    if (sfen) play.match = new Match(sfen);
    const ui = {
        show: "shogi", selection: null, moves: [], targets: [], drag: null, promotion: null, pressed: null,
        qr: { state: "off" },
    };
    const acted = [];
    const input = new Input({
        play, ui, buttons: () => L.buttons({ bridge: true, sound: true }), act: (name) => acted.push(name),
        closeQr: () => acted.push("closeQr"), startShogi: () => {}, repaint: () => {},
    });
    const centre = (r) => [r.x + r.w / 2, r.y + r.h / 2];
    const square = (name) => centre(L.squareRect(R.parseSquare(name)));
    const tap = ([x, y]) => { input.down(x, y); input.up(x, y); };
    const played = () => play.match.moves.map(R.moveToUsi);
    return { play, ui, input, acted, centre, square, tap, played };
}

test("pointer input", async (t) => {
    await t.test("a tap on a piece, then on a marked square, moves it", () => {
        const b = board();
        b.tap(b.square("7g"));
        assert.deepEqual(b.ui.targets, [R.parseSquare("7f")]);
        b.tap(b.square("7f"));
        assert.deepEqual(b.played(), ["7g7f"]);
        assert.equal(b.ui.selection, null);
    });
    await t.test("a drag moves a piece; a drag to a square it cannot reach moves nothing", () => {
        const b = board();
        const [x0, y0] = b.square("2g"), [x1, y1] = b.square("2e");
        b.input.down(x0, y0);
        b.input.move((x0 + x1) / 2, (y0 + y1) / 2);
        b.input.up(x1, y1);
        assert.deepEqual(b.played(), []);
        const [x2, y2] = b.square("2f");
        b.input.down(x0, y0);
        b.input.move(x2, y2 + 3);
        b.input.up(x2, y2);
        assert.deepEqual(b.played(), ["2g2f"]);
    });
    await t.test("a piece in hand is dropped by a tap on it, then on the square", () => {
        const b = board("4k4/9/9/9/9/9/9/9/4K4 b G 1");
        b.tap(b.centre(L.handSlots(b.play.match.position, R.BLACK)[0].rect));
        b.tap(b.square("5b"));
        assert.deepEqual(b.played(), ["G*5b"]);
    });
    await t.test("a move that may promote asks, and the answer decides", () => {
        for (const promote of [true, false]) {
            const b = board("k8/9/9/4S4/9/9/9/9/8K b - 1");
            b.tap(b.square("5d"));
            b.tap(b.square("5c"));
            assert.deepEqual(b.played(), [], "nothing is played before the answer");
            b.tap(b.centre(L.promotionChoices(R.parseSquare("5c")).find((c) => c.promote === promote).rect));
            assert.deepEqual(b.played(), [promote ? "5d5c+" : "5d5c"]);
        }
    });
    await t.test("a forced promotion is not asked", () => {
        const b = board("k8/4P4/9/9/9/9/9/9/8K b - 1");
        b.tap(b.square("5b"));
        b.tap(b.square("5a"));
        assert.deepEqual(b.played(), ["5b5a+"]);
    });
    await t.test("a tap on a square the piece cannot reach drops the choice", () => {
        const b = board();
        b.tap(b.square("7g"));
        b.tap(b.square("5e"));
        assert.equal(b.ui.selection, null);
        b.tap(b.square("7f"));
        assert.deepEqual(b.played(), []);
    });
    await t.test("a button acts only when press and release both hit it", () => {
        const b = board();
        const at = (name) => b.centre(L.buttons({ bridge: true, sound: true }).find((x) => x.name === name).rect);
        const [px, py] = at("phone"), [rx, ry] = at("restart");
        b.input.down(px, py);
        b.input.up(rx, ry);
        assert.deepEqual(b.acted, []);
        b.tap(at("phone"));
        assert.deepEqual(b.acted, ["phone"]);
    });
    await t.test("nothing moves while it is the computer's turn", () => {
        const b = board();
        b.tap(b.square("7g"));
        b.tap(b.square("7f"));
        b.tap(b.square("3c"));
        b.tap(b.square("3d"));
        assert.deepEqual(b.played(), ["7g7f"]);
    });
});

test("URL switches", async (t) => {
    const cases = [
        {
            search: "?qa&floating-demo&sound&show=shogi&yolkdirect&yolkmute&yolkzoom=2.0098&yolkfit=1&auto",
            want: { show: "shogi", zoom: 2.0098, fit: true, mute: true, sound: true, auto: true },
        },
        { search: "", want: { show: "menu", zoom: null, fit: false, mute: false, sound: false, auto: false } },
        { search: "?show=menu&yolkzoom=0.5000", want: { show: "menu", zoom: 0.5 } },
        { search: "?yolkzoom=NaN", want: { zoom: null } },
        { search: "?yolkzoom=1e400", want: { zoom: null } },
        { search: "?yolkzoom=-2", want: { zoom: null } },
        { search: "?yolkzoom=1e6", want: { zoom: 8 } },
        { search: "?yolkfit=0", want: { fit: false } },
    ];
    for (const c of cases) {
        await t.test(c.search || "(none)", () => {
            const got = switches.parse(c.search);
            for (const key of Object.keys(c.want)) assert.equal(got[key], c.want[key], key);
        });
    }
});
