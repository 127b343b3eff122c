// Shogi rules: positions, legal moves, check and mate. No DOM, so Node runs the same file.
//
// Squares are 0..80, row-major from the top left as the first player (sente, "black") sees the
// board: row 0 is rank a, column 0 is file 9. Board cells hold 0 (empty), +code for sente and
// -code for gote. Codes: 1 pawn, 2 lance, 3 knight, 4 silver, 5 gold, 6 bishop, 7 rook, 8 king;
// a promoted piece is its code + 8. Hands are counted per side for codes 1..7.
// Moves are plain integers: bits 0-6 the target square, bits 7-13 the origin (0..80 for a board
// move, 81 + code - 1 for a drop), bit 14 promotion.
(function (root, factory) {
    if (typeof module === "object" && module.exports) module.exports = factory();
    else root.KilnRules = factory();
})(typeof self !== "undefined" ? self : this, function () {
    "use strict";

    const PAWN = 1, LANCE = 2, KNIGHT = 3, SILVER = 4, GOLD = 5, BISHOP = 6, ROOK = 7, KING = 8;
    const PROMOTED = 8;
    const BLACK = 0, WHITE = 1;
    const DROP_BASE = 81;
    const PROMOTE_FLAG = 1 << 14;

    // The eight neighbour directions as sente sees them; direction 7 - i is the reverse of i,
    // which is also how gote's pieces (turned round) see direction i.
    const DIRS = [[-1, -1], [-1, 0], [-1, 1], [0, -1], [0, 1], [1, -1], [1, 0], [1, 1]];
    const ALL8 = 0xff;
    const GOLD_STEPS = (1 << 0) | (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 6);
    const DIAGONALS = (1 << 0) | (1 << 2) | (1 << 5) | (1 << 7);
    const ORTHOGONALS = (1 << 1) | (1 << 3) | (1 << 4) | (1 << 6);

    // One-square steps and sliding lines per piece code (sente's view).
    const STEP = new Uint8Array(16);
    const SLIDE = new Uint8Array(16);
    STEP[PAWN] = 1 << 1;
    SLIDE[LANCE] = 1 << 1;
    STEP[SILVER] = DIAGONALS | (1 << 1);
    STEP[GOLD] = GOLD_STEPS;
    SLIDE[BISHOP] = DIAGONALS;
    SLIDE[ROOK] = ORTHOGONALS;
    STEP[KING] = ALL8;
    STEP[PAWN + PROMOTED] = GOLD_STEPS;
    STEP[LANCE + PROMOTED] = GOLD_STEPS;
    STEP[KNIGHT + PROMOTED] = GOLD_STEPS;
    STEP[SILVER + PROMOTED] = GOLD_STEPS;
    SLIDE[BISHOP + PROMOTED] = DIAGONALS;
    STEP[BISHOP + PROMOTED] = ORTHOGONALS;
    SLIDE[ROOK + PROMOTED] = ORTHOGONALS;
    STEP[ROOK + PROMOTED] = DIAGONALS;

    // Target of stepping from each square in each direction, -1 off the board.
    const NEIGHBOUR = new Int8Array(81 * 8);
    for (let sq = 0; sq < 81; ++sq) {
        const r = Math.floor(sq / 9), c = sq % 9;
        for (let d = 0; d < 8; ++d) {
            const nr = r + DIRS[d][0], nc = c + DIRS[d][1];
            NEIGHBOUR[sq * 8 + d] = nr >= 0 && nr < 9 && nc >= 0 && nc < 9 ? nr * 9 + nc : -1;
        }
    }

    const HAND_ORDER = [ROOK, BISHOP, GOLD, SILVER, KNIGHT, LANCE, PAWN];
    const SFEN_LETTER = ".plnsgbrk";
    const START_SFEN = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

    function canPromote(code) {
        return code >= PAWN && code <= ROOK && code !== GOLD;
    }

    // Rows left before the far edge, counted in the mover's direction (0 = on the last rank).
    function rowsAhead(side, sq) {
        const r = Math.floor(sq / 9);
        return side === BLACK ? r : 8 - r;
    }

    function inZone(side, sq) {
        return rowsAhead(side, sq) <= 2;
    }

    // A piece that could never move again from this square may not stay unpromoted there.
    function mustPromote(code, side, to) {
        const ahead = rowsAhead(side, to);
        if (code === PAWN || code === LANCE) return ahead === 0;
        if (code === KNIGHT) return ahead <= 1;
        return false;
    }

    function makeMove(from, to, promote) {
        return to | (from << 7) | (promote ? PROMOTE_FLAG : 0);
    }
    function moveTo(m) { return m & 127; }
    function moveFrom(m) { return (m >> 7) & 127; }
    function isDrop(m) { return moveFrom(m) >= DROP_BASE; }
    function dropCode(m) { return moveFrom(m) - DROP_BASE + 1; }
    function isPromotion(m) { return (m & PROMOTE_FLAG) !== 0; }
    function dropMove(code, to) { return makeMove(DROP_BASE + code - 1, to, false); }

    function emptyPosition() {
        return { board: new Int8Array(81), hands: new Int8Array(16), side: BLACK, kings: [-1, -1], ply: 0 };
    }

    function copyPosition(pos) {
        return {
            board: pos.board.slice(),
            hands: pos.hands.slice(),
            side: pos.side,
            kings: [pos.kings[0], pos.kings[1]],
            ply: pos.ply,
        };
    }

    function ownerOf(cell) {
        return cell > 0 ? BLACK : WHITE;
    }

    // ---- notation ----

    function squareName(sq) {
        return String(9 - (sq % 9)) + String.fromCharCode(97 + Math.floor(sq / 9));
    }

    function parseSquare(text) {
        if (!/^[1-9][a-i]$/.test(text)) return -1;
        return (text.charCodeAt(1) - 97) * 9 + (9 - Number(text[0]));
    }

    function moveToUsi(m) {
        if (isDrop(m)) return SFEN_LETTER[dropCode(m)].toUpperCase() + "*" + squareName(moveTo(m));
        return squareName(moveFrom(m)) + squareName(moveTo(m)) + (isPromotion(m) ? "+" : "");
    }

    function parseSfen(text) {
        const parts = String(text).trim().split(/\s+/);
        if (parts.length < 3) throw new Error("position needs board, side and hands");
        const pos = emptyPosition();
        const rows = parts[0].split("/");
        if (rows.length !== 9) throw new Error("board needs nine ranks");
        for (let r = 0; r < 9; ++r) {
            let c = 0, promoted = false;
            for (const ch of rows[r]) {
                if (ch === "+") { promoted = true; continue; }
                if (ch >= "1" && ch <= "9") { c += Number(ch); continue; }
                const code = SFEN_LETTER.indexOf(ch.toLowerCase());
                if (code < 1 || c > 8 || (promoted && !canPromote(code))) throw new Error("bad piece " + ch);
                const full = code + (promoted ? PROMOTED : 0);
                const side = ch === ch.toUpperCase() ? BLACK : WHITE;
                pos.board[r * 9 + c] = side === BLACK ? full : -full;
                if (code === KING) pos.kings[side] = r * 9 + c;
                ++c;
                promoted = false;
            }
            if (c !== 9) throw new Error("rank " + (r + 1) + " is not nine squares");
        }
        if (parts[1] !== "b" && parts[1] !== "w") throw new Error("side must be b or w");
        pos.side = parts[1] === "b" ? BLACK : WHITE;
        if (parts[2] !== "-") {
            const re = /(\d*)([PLNSGBRplnsgbr])/gy;
            let m, used = 0;
            while ((m = re.exec(parts[2])) !== null) {
                const n = m[1] === "" ? 1 : Number(m[1]);
                const code = SFEN_LETTER.indexOf(m[2].toLowerCase());
                const side = m[2] === m[2].toUpperCase() ? BLACK : WHITE;
                pos.hands[side * 8 + code] += n;
                used = re.lastIndex;
            }
            if (used !== parts[2].length) throw new Error("bad hand " + parts[2]);
        }
        pos.ply = parts.length > 3 ? Math.max(0, Number(parts[3]) - 1) || 0 : 0;
        return pos;
    }

    // The position without its move number: equal keys are the same position for repetition.
    function positionKey(pos) {
        let out = "";
        for (let r = 0; r < 9; ++r) {
            let empty = 0;
            if (r > 0) out += "/";
            for (let c = 0; c < 9; ++c) {
                const cell = pos.board[r * 9 + c];
                if (cell === 0) { ++empty; continue; }
                if (empty) { out += empty; empty = 0; }
                const code = Math.abs(cell);
                let letter = SFEN_LETTER[code > KING ? code - PROMOTED : code];
                if (cell > 0) letter = letter.toUpperCase();
                out += (code > KING ? "+" : "") + letter;
            }
            if (empty) out += empty;
        }
        out += pos.side === BLACK ? " b " : " w ";
        let hands = "";
        for (const side of [BLACK, WHITE]) {
            for (const code of HAND_ORDER) {
                const n = pos.hands[side * 8 + code];
                if (!n) continue;
                const letter = side === BLACK ? SFEN_LETTER[code].toUpperCase() : SFEN_LETTER[code];
                hands += (n > 1 ? n : "") + letter;
            }
        }
        return out + (hands || "-");
    }

    function toSfen(pos) {
        return positionKey(pos) + " " + (pos.ply + 1);
    }

    // ---- attacks ----

    // Whether any piece of `by` attacks square `sq`: walk out from the square along the eight
    // lines and look at the first piece met, then check the two knight squares.
    function attacked(board, sq, by) {
        const sign = by === BLACK ? 1 : -1;
        for (let d = 0; d < 8; ++d) {
            // The attacker would move in the opposite direction, seen from its own side.
            const own = by === BLACK ? 7 - d : d;
            const bit = 1 << own;
            let at = NEIGHBOUR[sq * 8 + d];
            let dist = 1;
            while (at >= 0) {
                const cell = board[at];
                if (cell !== 0) {
                    if (cell * sign > 0) {
                        const code = cell * sign;
                        if ((SLIDE[code] & bit) || (dist === 1 && (STEP[code] & bit))) return true;
                    }
                    break;
                }
                at = NEIGHBOUR[at * 8 + d];
                ++dist;
            }
        }
        const r = Math.floor(sq / 9), c = sq % 9;
        const kr = by === BLACK ? r + 2 : r - 2;
        if (kr >= 0 && kr < 9) {
            if (c > 0 && board[kr * 9 + c - 1] === sign * KNIGHT) return true;
            if (c < 8 && board[kr * 9 + c + 1] === sign * KNIGHT) return true;
        }
        return false;
    }

    function inCheck(pos, side) {
        const s = side === undefined ? pos.side : side;
        const k = pos.kings[s];
        return k >= 0 && attacked(pos.board, k, 1 - s);
    }

    // ---- making moves ----

    function applyMove(pos, m) {
        const next = copyPosition(pos);
        const side = pos.side, sign = side === BLACK ? 1 : -1;
        const to = moveTo(m);
        if (isDrop(m)) {
            const code = dropCode(m);
            next.board[to] = sign * code;
            next.hands[side * 8 + code] -= 1;
        } else {
            const from = moveFrom(m);
            let code = pos.board[from] * sign;
            const captured = next.board[to];
            if (captured !== 0) {
                let taken = Math.abs(captured);
                if (taken > KING) taken -= PROMOTED;
                next.hands[side * 8 + taken] += 1;
            }
            if (isPromotion(m)) code += PROMOTED;
            next.board[to] = sign * code;
            next.board[from] = 0;
            if (code === KING) next.kings[side] = to;
        }
        next.side = 1 - side;
        next.ply = pos.ply + 1;
        return next;
    }

    // ---- move generation ----

    // Pseudo-legal board moves of the side to move, with both promotion choices where they exist.
    // `capturesOnly` keeps captures and promotions (what a quiet search needs).
    function boardMoves(pos, out, capturesOnly) {
        const board = pos.board, side = pos.side, sign = side === BLACK ? 1 : -1;
        for (let from = 0; from < 81; ++from) {
            const code = board[from] * sign;
            if (code <= 0) continue;
            const push = (to) => {
                const target = board[to] * sign;
                if (target > 0) return false;
                const capture = target < 0;
                const promotable = canPromote(code) && (inZone(side, from) || inZone(side, to));
                if (promotable) {
                    out.push(makeMove(from, to, true));
                    if (!capturesOnly && !mustPromote(code, side, to)) out.push(makeMove(from, to, false));
                } else if (!capturesOnly || capture) {
                    out.push(makeMove(from, to, false));
                }
                return !capture;
            };
            const steps = STEP[code], slides = SLIDE[code];
            for (let d = 0; d < 8; ++d) {
                const own = side === BLACK ? d : 7 - d;
                const bit = 1 << own;
                if (slides & bit) {
                    let to = NEIGHBOUR[from * 8 + d];
                    while (to >= 0 && push(to)) to = NEIGHBOUR[to * 8 + d];
                } else if (steps & bit) {
                    const to = NEIGHBOUR[from * 8 + d];
                    if (to >= 0) push(to);
                }
            }
            if (code === KNIGHT) {
                const r = Math.floor(from / 9), c = from % 9;
                const nr = side === BLACK ? r - 2 : r + 2;
                if (nr >= 0 && nr < 9) {
                    if (c > 0) push(nr * 9 + c - 1);
                    if (c < 8) push(nr * 9 + c + 1);
                }
            }
        }
    }

    // Drops that the placing rules allow, before the king-safety and pawn-mate tests.
    function dropMoves(pos, out) {
        const board = pos.board, side = pos.side, sign = side === BLACK ? 1 : -1;
        const hand = pos.hands;
        let any = false;
        for (let code = PAWN; code <= ROOK; ++code) if (hand[side * 8 + code] > 0) any = true;
        if (!any) return;
        let pawnFiles = 0;
        if (hand[side * 8 + PAWN] > 0) {
            for (let sq = 0; sq < 81; ++sq) if (board[sq] === sign * PAWN) pawnFiles |= 1 << (sq % 9);
        }
        for (let to = 0; to < 81; ++to) {
            if (board[to] !== 0) continue;
            const ahead = rowsAhead(side, to);
            for (let code = PAWN; code <= ROOK; ++code) {
                if (hand[side * 8 + code] === 0) continue;
                if ((code === PAWN || code === LANCE) && ahead === 0) continue;
                if (code === KNIGHT && ahead <= 1) continue;
                if (code === PAWN && (pawnFiles & (1 << (to % 9)))) continue;
                out.push(dropMove(code, to));
            }
        }
    }

    // A pawn dropped straight in front of the enemy king that leaves it no reply is not allowed.
    function isPawnDropMate(pos, m, next) {
        if (!isDrop(m) || dropCode(m) !== PAWN) return false;
        const enemy = 1 - pos.side;
        const front = pos.side === BLACK ? moveTo(m) - 9 : moveTo(m) + 9;
        if (front !== pos.kings[enemy]) return false;
        return !hasLegalMove(next);
    }

    function isLegalAfter(pos, m, next) {
        if (inCheck(next, pos.side)) return false;
        return !isPawnDropMate(pos, m, next);
    }

    // Out of check, only a king move or a piece leaving a line through its own king can expose
    // the king, and a drop never can: the rest need no trial move.
    function mayExposeKing(m, king) {
        if (isDrop(m)) return false;
        const from = moveFrom(m);
        if (from === king) return true;
        const dr = Math.floor(from / 9) - Math.floor(king / 9), dc = (from % 9) - (king % 9);
        return dr === 0 || dc === 0 || dr === dc || dr === -dc;
    }

    function legalMoves(pos, capturesOnly) {
        const pseudo = [];
        boardMoves(pos, pseudo, capturesOnly);
        if (!capturesOnly) dropMoves(pos, pseudo);
        const legal = [];
        const checked = inCheck(pos), king = pos.kings[pos.side];
        for (const m of pseudo) {
            const pawnDrop = isDrop(m) && dropCode(m) === PAWN;
            if (!checked && king >= 0 && !pawnDrop && !mayExposeKing(m, king)) { legal.push(m); continue; }
            if (isLegalAfter(pos, m, applyMove(pos, m))) legal.push(m);
        }
        return legal;
    }

    function hasLegalMove(pos) {
        const pseudo = [];
        boardMoves(pos, pseudo, false);
        for (const m of pseudo) if (!inCheck(applyMove(pos, m), pos.side)) return true;
        pseudo.length = 0;
        dropMoves(pos, pseudo);
        for (const m of pseudo) if (isLegalAfter(pos, m, applyMove(pos, m))) return true;
        return false;
    }

    // "checkmate": in check with no legal move; "stuck": no legal move without check (also a
    // loss in shogi, only reachable in composed positions); else "play".
    function status(pos) {
        if (hasLegalMove(pos)) return "play";
        return inCheck(pos) ? "checkmate" : "stuck";
    }

    function findMove(pos, usi) {
        for (const m of legalMoves(pos)) if (moveToUsi(m) === usi) return m;
        return 0;
    }

    function perft(pos, depth) {
        if (depth === 0) return 1;
        const moves = legalMoves(pos);
        if (depth === 1) return moves.length;
        let n = 0;
        for (const m of moves) n += perft(applyMove(pos, m), depth - 1);
        return n;
    }

    function startPosition() {
        return parseSfen(START_SFEN);
    }

    function pieceAt(pos, sq) {
        const cell = pos.board[sq];
        if (cell === 0) return null;
        return { code: Math.abs(cell), side: ownerOf(cell) };
    }

    return {
        PAWN, LANCE, KNIGHT, SILVER, GOLD, BISHOP, ROOK, KING, PROMOTED, BLACK, WHITE,
        START_SFEN, HAND_ORDER,
        startPosition, parseSfen, toSfen, positionKey, copyPosition,
        legalMoves, hasLegalMove, applyMove, inCheck, attacked, status, perft, findMove, pieceAt,
        moveTo, moveFrom, isDrop, dropCode, isPromotion, makeMove, dropMove, moveToUsi,
        squareName, parseSquare, canPromote, mustPromote, inZone,
        STEP, SLIDE, NEIGHBOUR,
    };
});
