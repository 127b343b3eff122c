// Where everything sits in the 195 x 398 logical view. No DOM.
(function (root, factory) {
    if (typeof module === "object" && module.exports) module.exports = factory(require("./rules.js"));
    else root.KilnLayout = factory(root.KilnRules);
})(typeof self !== "undefined" ? self : this, function (R) {
    "use strict";

    const WIDTH = 195, HEIGHT = 398;
    const BUTTON = 26;
    const BOARD = { x: 4, y: 84, w: 180, h: 207 };
    const SQ_W = BOARD.w / 9, SQ_H = BOARD.h / 9;
    const HAND_H = 28;
    const HANDS = [
        { x: 4, y: 297, w: 187, h: HAND_H }, // sente, below the board
        { x: 4, y: 44, w: 187, h: HAND_H },  // gote, above it
    ];
    const LABELS = [{ x: 4, y: 327, h: 11 }, { x: 4, y: 32, h: 11 }];
    const STATUS = { x: 0, y: 342, w: WIDTH, h: 20 };
    const RECORD = { x: 0, y: 364, w: WIDTH, h: 16 };
    const HAND_SLOT = 187 / 7;
    const QR_PANEL = { x: 17, y: 92, w: 161, h: 196 };

    function contains(rect, x, y) {
        return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
    }

    function squareRect(sq) {
        const r = Math.floor(sq / 9), c = sq % 9;
        return { x: BOARD.x + c * SQ_W, y: BOARD.y + r * SQ_H, w: SQ_W, h: SQ_H };
    }

    function squareAt(x, y) {
        if (!contains(BOARD, x, y)) return -1;
        const c = Math.min(8, Math.floor((x - BOARD.x) / SQ_W));
        const r = Math.min(8, Math.floor((y - BOARD.y) / SQ_H));
        return r * 9 + c;
    }

    // The pieces a side holds, in the usual order (rook first), one slot each.
    function handSlots(pos, side) {
        const area = HANDS[side], slots = [];
        for (const code of R.HAND_ORDER) {
            const count = pos.hands[side * 8 + code];
            if (count <= 0) continue;
            slots.push({
                code, count, side,
                rect: { x: area.x + slots.length * HAND_SLOT, y: area.y, w: HAND_SLOT, h: area.h },
            });
        }
        return slots;
    }

    function handSlotAt(pos, x, y) {
        for (const side of [R.BLACK, R.WHITE]) {
            for (const slot of handSlots(pos, side)) if (contains(slot.rect, x, y)) return slot;
        }
        return null;
    }

    // Top-bar buttons: close on the left, the rest from the right. Buttons that would do nothing
    // here (no plug-in to tell, no sound, no game yet on the menu) are left out.
    function buttons(options) {
        const list = [];
        if (options.bridge) list.push({ name: "close", rect: { x: 3, y: 2, w: BUTTON, h: BUTTON } });
        let x = WIDTH - 3 - BUTTON;
        const right = options.menu ? [] : ["restart"];
        if (options.sound) right.push("sound");
        if (options.bridge) right.push("phone");
        for (const name of right) {
            list.push({ name, rect: { x, y: 2, w: BUTTON, h: BUTTON } });
            x -= BUTTON + 4;
        }
        return list;
    }

    // The promotion question: two choices side by side over the target square, kept on the board.
    function promotionChoices(to) {
        const sq = squareRect(to);
        const w = 30, h = 34, gap = 4;
        let x = sq.x + sq.w / 2 - w - gap / 2;
        x = Math.max(BOARD.x, Math.min(BOARD.x + BOARD.w - 2 * w - gap, x));
        let y = sq.y + sq.h / 2 - h / 2;
        y = Math.max(BOARD.y, Math.min(BOARD.y + BOARD.h - h, y));
        return [
            { promote: true, rect: { x, y, w, h } },
            { promote: false, rect: { x: x + w + gap, y, w, h } },
        ];
    }

    function qrClose() {
        return { x: QR_PANEL.x + QR_PANEL.w - 24, y: QR_PANEL.y + 2, w: 22, h: 22 };
    }

    const MENU_PLAY = { x: 47, y: 220, w: 101, h: 36 };

    return {
        WIDTH, HEIGHT, BOARD, SQ_W, SQ_H, HANDS, LABELS, STATUS, RECORD, QR_PANEL, MENU_PLAY,
        contains, squareRect, squareAt, handSlots, handSlotAt, buttons, promotionChoices, qrClose,
    };
});
