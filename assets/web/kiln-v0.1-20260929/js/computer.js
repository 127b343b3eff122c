// The computer opponent: a shallow alpha-beta search over material and mobility.
// No DOM; the page and the benchmark both load it.
//
// The search deepens one ply at a time up to `maxDepth` and stops a deeper pass once its budget
// of positions is spent, keeping the last finished answer. Every position it visits costs one,
// and so does every legal move it generates there (each is a position the rules built or
// checked): generating moves, drops above all, is where the time goes. Counting positions
// rather than milliseconds keeps a given position and seed giving the same move on any machine;
// the budget is sized so that the slowest move of a long self-play blocks the page well under
// 300 ms (tools/bench/computer_bench.js).
(function (root, factory) {
    if (typeof module === "object" && module.exports) module.exports = factory(require("./rules.js"));
    else root.KilnComputer = factory(root.KilnRules);
})(typeof self !== "undefined" ? self : this, function (R) {
    "use strict";

    // Piece values by code (promoted codes are code + 8); the king has no material value.
    const VALUE = new Int16Array(16);
    [0, 100, 320, 360, 520, 560, 820, 1000, 0, 560, 560, 560, 560, 0, 1080, 1280].forEach((v, i) => { VALUE[i] = v; });
    // A piece in hand can be dropped anywhere, so it is worth a little more than on the board.
    const HAND_VALUE = new Int16Array(8);
    for (let code = 1; code <= 7; ++code) HAND_VALUE[code] = Math.round(VALUE[code] * 1.1);
    const MOBILITY_WEIGHT = 3;
    const MATE = 100000;
    const QUIET_DEPTH = 4;

    const STEP = R.STEP, SLIDE = R.SLIDE, NEIGHBOUR = R.NEIGHBOUR;

    // Squares each side's board pieces can reach (own pieces block, enemy pieces can be taken).
    function mobility(board) {
        let black = 0, white = 0;
        for (let from = 0; from < 81; ++from) {
            const cell = board[from];
            if (cell === 0) continue;
            const white_ = cell < 0, code = white_ ? -cell : cell;
            let n = 0;
            const steps = STEP[code], slides = SLIDE[code];
            for (let d = 0; d < 8; ++d) {
                const bit = 1 << (white_ ? 7 - d : d);
                if (slides & bit) {
                    let to = NEIGHBOUR[from * 8 + d];
                    while (to >= 0) {
                        const t = board[to];
                        if (t === 0) { ++n; to = NEIGHBOUR[to * 8 + d]; continue; }
                        if ((t < 0) !== white_) ++n;
                        break;
                    }
                } else if (steps & bit) {
                    const to = NEIGHBOUR[from * 8 + d];
                    if (to >= 0 && (board[to] === 0 || (board[to] < 0) !== white_)) ++n;
                }
            }
            if (code === R.KNIGHT) n += 1; // rough: knights rarely have both squares
            if (white_) white += n; else black += n;
        }
        return black - white;
    }

    // Score from the side to move's point of view.
    function evaluate(pos) {
        const board = pos.board;
        let score = 0;
        for (let sq = 0; sq < 81; ++sq) {
            const cell = board[sq];
            if (cell > 0) score += VALUE[cell];
            else if (cell < 0) score -= VALUE[-cell];
        }
        for (let code = 1; code <= 7; ++code) {
            score += HAND_VALUE[code] * (pos.hands[code] - pos.hands[8 + code]);
        }
        score += MOBILITY_WEIGHT * mobility(board);
        return pos.side === R.BLACK ? score : -score;
    }

    // Captures of valuable pieces by cheap ones first, then promotions, then the rest.
    function orderScore(pos, m) {
        if (R.isDrop(m)) return 0;
        const victim = Math.abs(pos.board[R.moveTo(m)]);
        const mover = Math.abs(pos.board[R.moveFrom(m)]);
        let s = 0;
        if (victim) s += 10 * VALUE[victim] - VALUE[mover] + 10000;
        if (R.isPromotion(m)) s += 500;
        return s;
    }

    function ordered(pos, moves) {
        const keyed = moves.map((m, i) => ({ m, k: orderScore(pos, m), i }));
        keyed.sort((a, b) => b.k - a.k || a.i - b.i);
        return keyed.map((e) => e.m);
    }

    class Search {
        constructor(budget) {
            this.nodes = 0;
            this.positions = 0;
            this.budget = budget;
            this.aborted = false;
        }

        // Spends `count` positions; a search that would pass its budget stops instead, so the
        // positions spent never exceed it.
        spend(count) {
            if (this.aborted || this.positions + count > this.budget) this.aborted = true;
            else this.positions += count;
            return this.aborted;
        }

        visit() {
            ++this.nodes;
            return this.spend(1);
        }

        quiet(pos, alpha, beta, depth) {
            if (this.visit()) return 0;
            const standPat = evaluate(pos);
            if (depth === 0 || standPat >= beta) return standPat;
            if (standPat > alpha) alpha = standPat;
            const captures = R.legalMoves(pos, true);
            if (this.spend(captures.length)) return 0;
            for (const m of ordered(pos, captures)) {
                const score = -this.quiet(R.applyMove(pos, m), -beta, -alpha, depth - 1);
                if (this.aborted) return 0;
                if (score >= beta) return score;
                if (score > alpha) alpha = score;
            }
            return alpha;
        }

        alphaBeta(pos, depth, alpha, beta, ply) {
            if (depth === 0) return this.quiet(pos, alpha, beta, QUIET_DEPTH);
            if (this.visit()) return 0;
            const moves = R.legalMoves(pos);
            if (this.spend(moves.length)) return 0;
            if (moves.length === 0) return -MATE + ply;
            let best = -Infinity;
            for (const m of ordered(pos, moves)) {
                const score = -this.alphaBeta(R.applyMove(pos, m), depth - 1, -beta, -alpha, ply + 1);
                if (this.aborted) return 0;
                if (score > best) best = score;
                if (score > alpha) alpha = score;
                if (alpha >= beta) break;
            }
            return best;
        }

        // Best root move at this depth; the root order puts the previous best first.
        root(pos, moves, depth) {
            let alpha = -Infinity, bestMove = moves[0];
            for (const m of moves) {
                const score = -this.alphaBeta(R.applyMove(pos, m), depth - 1, -Infinity, -alpha, 1);
                if (this.aborted) return null;
                if (score > alpha) { alpha = score; bestMove = m; }
            }
            return { move: bestMove, score: alpha };
        }
    }

    // Small seeded generator so that the same seed repeats a game.
    function mulberry32(seed) {
        let a = seed >>> 0;
        return function () {
            a = (a + 0x6d2b79f5) >>> 0;
            let t = a;
            t = Math.imul(t ^ (t >>> 15), t | 1);
            t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
            return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
        };
    }

    const BUDGET = 30000;
    // Small searches a page runs, each a task of its own, before the first real one: the engine
    // compiles the code over its first runs, and a first search of full size would block the
    // page longer than any later one.
    const WARM_UP_BUDGETS = [500, 1000, 2000, 3000, 3000, 3000];

    // Returns { move, score, depth, nodes, positions }, or null when the side to move has no
    // legal move. options: seed, maxDepth, budget (positions).
    function chooseMove(pos, options) {
        const opts = Object.assign({ maxDepth: 3, budget: BUDGET, seed: 1 }, options || {});
        const legal = R.legalMoves(pos);
        if (legal.length === 0) return null;
        // Shuffle before the stable sort so that equal moves are picked in a seed-given order.
        const random = mulberry32(opts.seed);
        for (let i = legal.length - 1; i > 0; --i) {
            const j = Math.floor(random() * (i + 1));
            const t = legal[i]; legal[i] = legal[j]; legal[j] = t;
        }
        let moves = ordered(pos, legal);
        const search = new Search(opts.budget);
        let answer = { move: moves[0], score: 0, depth: 0 };
        for (let depth = 1; depth <= opts.maxDepth; ++depth) {
            const result = search.root(pos, moves, depth);
            if (!result) break;
            answer = { move: result.move, score: result.score, depth };
            if (Math.abs(result.score) >= MATE - 100) break;
            moves = [result.move].concat(moves.filter((m) => m !== result.move));
        }
        answer.nodes = search.nodes;
        answer.positions = search.positions;
        return answer;
    }

    return { chooseMove, evaluate, MATE, BUDGET, WARM_UP_BUDGETS };
});
