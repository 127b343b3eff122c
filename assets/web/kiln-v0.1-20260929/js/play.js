// The running game: whose turn it is, the computer's turns, pausing, and what the status line
// says. Timers come from the host object given at construction so that nothing here needs a page.
(function (root, factory) {
    if (typeof module === "object" && module.exports) {
        module.exports = factory(require("./rules.js"), require("./match.js"), require("./computer.js"));
    } else {
        root.KilnPlay = factory(root.KilnRules, root.KilnMatch, root.KilnComputer);
    }
})(typeof self !== "undefined" ? self : this, function (R, M, C) {
    "use strict";

    // The computer is seen thinking (the page animates) before its search, which blocks the page
    // for a bounded time (computer.js), starts.
    const THINK_DELAY_MS = 350;
    const AUTO_DELAY_MS = 450;    // pace of a computer-against-computer game
    const AUTO_RESTART_MS = 4000; // pause on the final position before the next such game

    // host: { setTimeout, clearTimeout, changed(), played(event) }; auto: the computer plays both.
    class Play {
        constructor(host, auto, seed) {
            this.host = host;
            this.auto = auto;
            this.seed = seed >>> 0;
            this.humanSide = auto ? null : R.BLACK;
            this.paused = false;
            this.thinking = false;
            this.timer = null;
            this.newGame();
        }

        newGame() {
            this.cancelTimer();
            this.match = new M.Match();
            this.games = (this.games || 0) + 1;
            this.host.changed();
            this.schedule();
        }

        humanToMove() {
            return !this.match.result && this.humanSide === this.match.position.side && !this.thinking;
        }

        computerToMove() {
            return !this.match.result && this.humanSide !== this.match.position.side;
        }

        // Plays a move for whoever is to move; false when it is not legal now.
        play(move) {
            const before = this.match.position;
            const captured = !R.isDrop(move) && before.board[R.moveTo(move)] !== 0;
            if (!this.match.play(move)) return false;
            const after = this.match.position;
            this.host.played({ captured, check: R.inCheck(after), result: this.match.result });
            this.host.changed();
            this.schedule();
            return true;
        }

        schedule() {
            this.cancelTimer();
            if (this.paused) return;
            if (this.match.result) {
                if (this.auto) this.timer = this.host.setTimeout(() => { this.timer = null; this.newGame(); }, AUTO_RESTART_MS);
                return;
            }
            if (!this.computerToMove()) return;
            this.thinking = true;
            this.host.changed();
            this.timer = this.host.setTimeout(() => this.think(), this.auto ? AUTO_DELAY_MS : THINK_DELAY_MS);
        }

        think() {
            this.timer = null;
            const seed = (this.seed + this.games * 7919 + this.match.moves.length) >>> 0;
            const answer = C.chooseMove(this.match.position, { seed });
            this.thinking = false;
            if (answer) this.play(answer.move);
            else this.host.changed();
        }

        cancelTimer() {
            if (this.timer !== null) this.host.clearTimeout(this.timer);
            this.timer = null;
            this.thinking = false;
        }

        setPaused(paused) {
            if (paused === this.paused) return;
            this.paused = paused;
            if (paused) this.cancelTimer();
            else this.schedule();
            this.host.changed();
        }

        sideName(side) {
            if (this.auto) return side === R.BLACK ? "Sente" : "Gote";
            return side === this.humanSide ? "You" : "Computer";
        }

        statusText() {
            const result = this.match.result;
            if (result) {
                if (result.reason === "repetition") return "Draw by repetition";
                const human = this.humanSide !== null;
                const youWin = human && result.winner === this.humanSide;
                const who = human ? (youWin ? "you win" : "you lose") : this.sideName(result.winner) + " wins";
                const how = { checkmate: "Checkmate", stuck: "No legal move", perpetual: "Perpetual check" }[result.reason];
                return how + ": " + who;
            }
            const check = R.inCheck(this.match.position) ? "Check! " : "";
            if (this.paused) return "Paused";
            if (this.thinking && !this.auto) return check + "Thinking…";
            if (this.auto) return check + this.sideName(this.match.position.side) + " to move";
            return check + "Your move";
        }
    }

    return { Play };
});
