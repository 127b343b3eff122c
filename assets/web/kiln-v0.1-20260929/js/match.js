// One game: the position, the moves played, and how the game ended. No DOM.
(function (root, factory) {
    if (typeof module === "object" && module.exports) module.exports = factory(require("./rules.js"));
    else root.KilnMatch = factory(root.KilnRules);
})(typeof self !== "undefined" ? self : this, function (R) {
    "use strict";

    // One-character labels by piece code; index 8 is the king, shown as 玉 for sente and 王 for gote.
    const LABEL = ["", "歩", "香", "桂", "銀", "金", "角", "飛", "玉", "と", "杏", "圭", "全", "", "馬", "龍"];
    const KIFU_NAME = ["", "歩", "香", "桂", "銀", "金", "角", "飛", "玉", "と", "成香", "成桂", "成銀", "", "馬", "龍"];
    const RANK_KANJI = "一二三四五六七八九";
    const WIDE_DIGIT = "０１２３４５６７８９";

    function pieceLabel(code, side) {
        return code === R.KING && side === R.WHITE ? "王" : LABEL[code];
    }

    // A move as a game record writes it, such as "▲７六歩(77)", "△同　角成(88)" or "▲５五角打".
    function moveText(before, move, previousTo) {
        const to = R.moveTo(move);
        const mark = before.side === R.BLACK ? "▲" : "△";
        const where = to === previousTo ? "同　" : WIDE_DIGIT[9 - (to % 9)] + RANK_KANJI[Math.floor(to / 9)];
        if (R.isDrop(move)) return mark + where + KIFU_NAME[R.dropCode(move)] + "打";
        const from = R.moveFrom(move);
        const code = Math.abs(before.board[from]);
        let suffix = "";
        if (R.isPromotion(move)) suffix = "成";
        else if (R.canPromote(code) && (R.inZone(before.side, from) || R.inZone(before.side, to))) suffix = "不成";
        const origin = "(" + (9 - (from % 9)) + (Math.floor(from / 9) + 1) + ")";
        return mark + where + KIFU_NAME[code] + suffix + origin;
    }

    class Match {
        constructor(sfen) {
            this.position = sfen ? R.parseSfen(sfen) : R.startPosition();
            this.moves = [];
            this.texts = [];
            // Per position reached (the start included): its key and whether its mover is in check.
            this.keys = [R.positionKey(this.position)];
            this.checks = [R.inCheck(this.position)];
            this.result = null;
            this.refresh();
        }

        refresh() {
            this.legal = this.result ? [] : R.legalMoves(this.position);
            if (!this.result && this.legal.length === 0) {
                const checkmate = R.inCheck(this.position);
                this.result = { winner: 1 - this.position.side, reason: checkmate ? "checkmate" : "stuck" };
            }
        }

        isLegal(move) {
            return this.legal.indexOf(move) >= 0;
        }

        legalFrom(sq) {
            return this.legal.filter((m) => !R.isDrop(m) && R.moveFrom(m) === sq);
        }

        legalDrops(code) {
            return this.legal.filter((m) => R.isDrop(m) && R.dropCode(m) === code);
        }

        lastMove() {
            return this.moves.length ? this.moves[this.moves.length - 1] : 0;
        }

        // Plays a legal move; returns false (and changes nothing) for any other.
        play(move) {
            if (this.result || !this.isLegal(move)) return false;
            const before = this.position;
            const last = this.lastMove();
            this.texts.push(moveText(before, move, last ? R.moveTo(last) : -1));
            this.moves.push(move);
            this.position = R.applyMove(before, move);
            this.keys.push(R.positionKey(this.position));
            this.checks.push(R.inCheck(this.position));
            this.result = this.repetitionResult();
            this.refresh();
            return true;
        }

        // The same position for the fourth time ends the game as a draw, unless one side gave
        // check with every move since the previous time: that side loses.
        repetitionResult() {
            const n = this.keys.length - 1, key = this.keys[n];
            let seen = 0, previous = -1;
            for (let i = n - 1; i >= 0; --i) {
                if (this.keys[i] !== key) continue;
                if (previous < 0) previous = i;
                ++seen;
            }
            if (seen < 3) return null;
            const mover = this.position.side; // to move now, and so also first to move in the cycle
            const checkedBy = [true, true];
            for (let i = previous + 1; i <= n; ++i) {
                // Position i was reached by a move of the side to move in position i - 1.
                const by = (i - previous) % 2 === 1 ? mover : 1 - mover;
                if (!this.checks[i]) checkedBy[by] = false;
            }
            for (const side of [R.BLACK, R.WHITE]) {
                if (checkedBy[side]) return { winner: 1 - side, reason: "perpetual" };
            }
            return { winner: null, reason: "repetition" };
        }
    }

    return { Match, pieceLabel, moveText, LABEL };
});
