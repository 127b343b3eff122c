// One pointer, in logical view coordinates, from the mouse, a touch screen or the phone remote.
// A button acts when press and release both hit it. A piece is chosen by pressing it and moved
// by releasing over a marked square, either at the end of a drag or with a second tap.
(function (root, factory) {
    if (typeof module === "object" && module.exports) module.exports = factory(require("./rules.js"), require("./layout.js"));
    else root.KilnInput = factory(root.KilnRules, root.KilnLayout);
})(typeof self !== "undefined" ? self : this, function (R, L) {
    "use strict";
    const DRAG_START = 4; // logical pixels a press must travel before it counts as a drag

    class Input {
        // app: { play, ui, buttons(), act(name), closeQr(), startShogi(), repaint() }
        constructor(app) {
            this.app = app;
            this.press = null;
        }

        // What is under a point, most specific first; panels on top take every press.
        hit(x, y) {
            const ui = this.app.ui;
            for (const b of this.app.buttons()) if (L.contains(b.rect, x, y)) return { kind: "button", name: b.name };
            if (ui.qr.state !== "off") {
                if (L.contains(L.qrClose(), x, y) || !L.contains(L.QR_PANEL, x, y)) return { kind: "qrClose" };
                return { kind: "qrPanel" };
            }
            if (ui.show === "menu") return L.contains(L.MENU_PLAY, x, y) ? { kind: "menuPlay" } : { kind: "none" };
            if (ui.promotion) {
                const choice = L.promotionChoices(ui.promotion.to).find((c) => L.contains(c.rect, x, y));
                return choice ? { kind: "promote", promote: choice.promote } : { kind: "promoteCancel" };
            }
            const slot = L.handSlotAt(this.app.play.match.position, x, y);
            if (slot) return { kind: "hand", side: slot.side, code: slot.code };
            const sq = L.squareAt(x, y);
            return sq >= 0 ? { kind: "square", sq } : { kind: "none" };
        }

        down(x, y) {
            const target = this.hit(x, y);
            this.press = { x, y, target };
            const ui = this.app.ui;
            if (target.kind === "button") ui.pressed = target.name;
            else if (target.kind === "menuPlay") ui.pressed = "menuPlay";
            else if (target.kind === "hand" || target.kind === "square") this.pressBoard(target, x, y);
            this.app.repaint();
        }

        move(x, y) {
            const drag = this.app.ui.drag;
            if (!this.press || !drag) return;
            drag.x = x;
            drag.y = y;
            if (Math.hypot(x - this.press.x, y - this.press.y) > DRAG_START) drag.active = true;
            if (drag.active) this.app.repaint();
        }

        up(x, y) {
            const press = this.press;
            this.press = null;
            const ui = this.app.ui;
            ui.pressed = null;
            if (!press) return;
            const target = this.hit(x, y);
            const same = sameTarget(press.target, target);
            const kind = press.target.kind;
            if (kind === "button" && same) this.app.act(press.target.name);
            else if (kind === "qrClose" && same) this.app.closeQr();
            else if (kind === "menuPlay" && same) this.app.startShogi();
            else if (kind === "promote" && same) this.finishPromotion(press.target.promote);
            else if (kind === "promoteCancel" && same) this.clearSelection();
            else if (kind === "hand" || kind === "square") this.releaseBoard(press, target);
            ui.drag = null;
            this.app.repaint();
        }

        pressBoard(target, x, y) {
            const ui = this.app.ui, play = this.app.play;
            if (!play.humanToMove()) return;
            const side = play.match.position.side;
            if (target.kind === "hand") {
                if (target.side !== side) return;
                this.select({ kind: "hand", side, code: target.code }, play.match.legalDrops(target.code));
                ui.drag = { x, y, active: false, code: target.code, side };
                return;
            }
            const piece = R.pieceAt(play.match.position, target.sq);
            if (piece && piece.side === side) {
                this.select({ kind: "square", sq: target.sq }, play.match.legalFrom(target.sq));
                ui.drag = { x, y, active: false, code: piece.code, side };
            }
        }

        releaseBoard(press, target) {
            const ui = this.app.ui;
            if (!ui.selection || !this.app.play.humanToMove()) return;
            const dragged = ui.drag && ui.drag.active;
            if (target.kind === "square" && ui.targets.indexOf(target.sq) >= 0 &&
                (dragged || sameTarget(press.target, target))) {
                this.moveTo(target.sq);
            } else if (!ui.drag && !sameTarget(press.target, target)) {
                this.clearSelection();
            } else if (!ui.drag && press.target.kind === "square" && ui.targets.indexOf(press.target.sq) < 0) {
                // A tap on a square the chosen piece cannot reach drops the choice.
                this.clearSelection();
            }
        }

        select(selection, moves) {
            const ui = this.app.ui;
            ui.selection = selection;
            ui.moves = moves;
            ui.targets = Array.from(new Set(moves.map(R.moveTo)));
        }

        clearSelection() {
            const ui = this.app.ui;
            ui.selection = null;
            ui.moves = [];
            ui.targets = [];
            ui.promotion = null;
        }

        moveTo(to) {
            const ui = this.app.ui;
            const moves = ui.moves.filter((m) => R.moveTo(m) === to);
            if (moves.length === 2) {
                const from = R.moveFrom(moves[0]);
                const code = Math.abs(this.app.play.match.position.board[from]);
                ui.promotion = { to, code, moves };
                return;
            }
            const move = moves[0];
            this.clearSelection();
            this.app.play.play(move);
        }

        finishPromotion(promote) {
            const p = this.app.ui.promotion;
            const move = p.moves.find((m) => R.isPromotion(m) === promote);
            this.clearSelection();
            this.app.play.play(move);
        }
    }

    function sameTarget(a, b) {
        if (a.kind !== b.kind) return false;
        if (a.kind === "button") return a.name === b.name;
        if (a.kind === "square") return a.sq === b.sq;
        if (a.kind === "hand") return a.side === b.side && a.code === b.code;
        if (a.kind === "promote") return a.promote === b.promote;
        return true;
    }

    return Input;
});
