// Draws the view into a 2D canvas context: board, pieces, hands, bar, texts and panels.
// Everything is drawn by code; the piece labels come from the system's CJK fonts.
(function (root) {
    "use strict";
    const R = root.KilnRules, L = root.KilnLayout, M = root.KilnMatch;

    const PIECE_FONT = '"Noto Serif CJK JP", "Noto Sans CJK JP", "IPAexMincho", serif';
    const UI_FONT = '"Noto Sans CJK JP", "DejaVu Sans", sans-serif';
    const COLOURS = {
        background: "#0d0b09",
        bar: "#1a1510",
        button: "#2c241b",
        buttonPressed: "#4a3b2a",
        icon: "#eadcbf",
        boardLight: "#e2b86f",
        boardDark: "#c99547",
        grid: "#3b2a16",
        handArea: "#2a2017",
        pieceLight: "#fbf1d6",
        pieceDark: "#e4cc93",
        pieceEdge: "#5b4325",
        ink: "#1c140c",
        promotedInk: "#b02418",
        lastMove: "rgba(255, 226, 120, 0.55)",
        selected: "rgba(90, 160, 255, 0.55)",
        target: "rgba(28, 84, 190, 0.55)",
        check: "rgba(220, 40, 30, 0.55)",
        text: "#eadcbf",
        dimText: "#a8997c",
        accent: "#f0b44c",
        good: "#49b86a",
    };

    function roundRect(ctx, x, y, w, h, r) {
        ctx.beginPath();
        ctx.moveTo(x + r, y);
        ctx.arcTo(x + w, y, x + w, y + h, r);
        ctx.arcTo(x + w, y + h, x, y + h, r);
        ctx.arcTo(x, y + h, x, y, r);
        ctx.arcTo(x, y, x + w, y, r);
        ctx.closePath();
    }

    // A piece: the five-sided wooden token, pointing at the opponent, with its label.
    function drawPiece(ctx, code, side, cx, cy, w, h) {
        ctx.save();
        ctx.translate(cx, cy);
        if (side === R.WHITE) ctx.rotate(Math.PI);
        ctx.beginPath();
        ctx.moveTo(0, -h / 2);
        ctx.lineTo(w * 0.36, -h * 0.3);
        ctx.lineTo(w / 2, h / 2);
        ctx.lineTo(-w / 2, h / 2);
        ctx.lineTo(-w * 0.36, -h * 0.3);
        ctx.closePath();
        const grad = ctx.createLinearGradient(-w / 2, -h / 2, w / 2, h / 2);
        grad.addColorStop(0, COLOURS.pieceLight);
        grad.addColorStop(1, COLOURS.pieceDark);
        ctx.fillStyle = grad;
        ctx.fill();
        ctx.lineWidth = 0.6;
        ctx.strokeStyle = COLOURS.pieceEdge;
        ctx.stroke();
        const label = M.pieceLabel(code, side);
        ctx.fillStyle = code > R.KING ? COLOURS.promotedInk : COLOURS.ink;
        ctx.font = "bold " + (w * 0.7).toFixed(2) + "px " + PIECE_FONT;
        ctx.textAlign = "center";
        ctx.textBaseline = "middle";
        ctx.fillText(label, 0, h * 0.1);
        ctx.restore();
    }

    function drawIcon(ctx, name, rect, muted) {
        const cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
        ctx.save();
        ctx.strokeStyle = COLOURS.icon;
        ctx.fillStyle = COLOURS.icon;
        ctx.lineWidth = 1.8;
        ctx.lineCap = "round";
        ctx.beginPath();
        if (name === "close") {
            ctx.moveTo(cx - 6, cy - 6); ctx.lineTo(cx + 6, cy + 6);
            ctx.moveTo(cx + 6, cy - 6); ctx.lineTo(cx - 6, cy + 6);
            ctx.stroke();
        } else if (name === "restart") {
            ctx.arc(cx, cy, 6.5, -Math.PI * 0.35, Math.PI * 1.4);
            ctx.stroke();
            const ax = cx + 6.5 * Math.cos(-Math.PI * 0.35), ay = cy + 6.5 * Math.sin(-Math.PI * 0.35);
            ctx.beginPath();
            ctx.moveTo(ax + 3.5, ay - 3.5); ctx.lineTo(ax + 0.5, ay + 1.5); ctx.lineTo(ax - 4, ay - 1.5);
            ctx.closePath();
            ctx.fill();
        } else if (name === "sound") {
            ctx.moveTo(cx - 8, cy - 3); ctx.lineTo(cx - 5, cy - 3); ctx.lineTo(cx - 1, cy - 7);
            ctx.lineTo(cx - 1, cy + 7); ctx.lineTo(cx - 5, cy + 3); ctx.lineTo(cx - 8, cy + 3);
            ctx.closePath();
            ctx.fill();
            ctx.beginPath();
            if (muted) {
                ctx.moveTo(cx + 2, cy - 4); ctx.lineTo(cx + 8, cy + 4);
                ctx.moveTo(cx + 8, cy - 4); ctx.lineTo(cx + 2, cy + 4);
            } else {
                ctx.arc(cx, cy, 4.5, -Math.PI / 4, Math.PI / 4);
                ctx.moveTo(cx + 8 * Math.cos(-Math.PI / 4), cy + 8 * Math.sin(-Math.PI / 4));
                ctx.arc(cx, cy, 8, -Math.PI / 4, Math.PI / 4);
            }
            ctx.stroke();
        } else if (name === "phone") {
            ctx.lineWidth = 1.5;
            roundRect(ctx, cx - 5, cy - 8.5, 10, 17, 2);
            ctx.stroke();
            ctx.beginPath();
            ctx.arc(cx, cy + 5.5, 1.1, 0, Math.PI * 2);
            ctx.fill();
        }
        ctx.restore();
    }

    function drawBar(ctx, scene) {
        ctx.fillStyle = COLOURS.bar;
        ctx.fillRect(0, 0, L.WIDTH, 30);
        for (const b of scene.buttons) {
            ctx.fillStyle = scene.pressed === b.name ? COLOURS.buttonPressed : COLOURS.button;
            roundRect(ctx, b.rect.x, b.rect.y, b.rect.w, b.rect.h, 5);
            ctx.fill();
            drawIcon(ctx, b.name, b.rect, scene.muted);
        }
        ctx.fillStyle = COLOURS.dimText;
        ctx.font = "10px " + UI_FONT;
        ctx.textAlign = "left";
        ctx.textBaseline = "middle";
        ctx.fillText("将棋", scene.buttons.some((b) => b.name === "close") ? 36 : 8, 15);
    }

    function drawBoard(ctx, scene) {
        const B = L.BOARD, pos = scene.match.position;
        const grad = ctx.createLinearGradient(B.x, B.y, B.x + B.w, B.y + B.h);
        grad.addColorStop(0, COLOURS.boardLight);
        grad.addColorStop(1, COLOURS.boardDark);
        ctx.fillStyle = grad;
        ctx.fillRect(B.x - 2, B.y - 2, B.w + 4, B.h + 4);

        const tint = (sq, colour) => {
            const r = L.squareRect(sq);
            ctx.fillStyle = colour;
            ctx.fillRect(r.x, r.y, r.w, r.h);
        };
        const last = scene.match.lastMove();
        if (last) {
            if (!R.isDrop(last)) tint(R.moveFrom(last), COLOURS.lastMove);
            tint(R.moveTo(last), COLOURS.lastMove);
        }
        if (R.inCheck(pos) && pos.kings[pos.side] >= 0) tint(pos.kings[pos.side], COLOURS.check);
        if (scene.selection && scene.selection.kind === "square") tint(scene.selection.sq, COLOURS.selected);

        ctx.strokeStyle = COLOURS.grid;
        ctx.lineWidth = 0.6;
        ctx.beginPath();
        for (let i = 0; i <= 9; ++i) {
            ctx.moveTo(B.x + i * L.SQ_W, B.y); ctx.lineTo(B.x + i * L.SQ_W, B.y + B.h);
            ctx.moveTo(B.x, B.y + i * L.SQ_H); ctx.lineTo(B.x + B.w, B.y + i * L.SQ_H);
        }
        ctx.stroke();
        ctx.lineWidth = 1.4;
        ctx.strokeRect(B.x, B.y, B.w, B.h);
        ctx.fillStyle = COLOURS.grid;
        for (const [c, r] of [[3, 3], [6, 3], [3, 6], [6, 6]]) {
            ctx.beginPath();
            ctx.arc(B.x + c * L.SQ_W, B.y + r * L.SQ_H, 1.6, 0, Math.PI * 2);
            ctx.fill();
        }
        drawCoordinates(ctx);

        const dragging = scene.drag && scene.drag.active && scene.selection && scene.selection.kind === "square"
            ? scene.selection.sq : -1;
        for (let sq = 0; sq < 81; ++sq) {
            const piece = R.pieceAt(pos, sq);
            if (!piece || sq === dragging) continue;
            const r = L.squareRect(sq);
            drawPiece(ctx, piece.code, piece.side, r.x + r.w / 2, r.y + r.h / 2, r.w * 0.84, r.h * 0.86);
        }
        for (const to of scene.targets) {
            const r = L.squareRect(to);
            ctx.fillStyle = COLOURS.target;
            ctx.beginPath();
            ctx.arc(r.x + r.w / 2, r.y + r.h / 2, 3.2, 0, Math.PI * 2);
            ctx.fill();
        }
    }

    function drawCoordinates(ctx) {
        const B = L.BOARD;
        ctx.fillStyle = COLOURS.dimText;
        ctx.font = "7px " + UI_FONT;
        ctx.textAlign = "center";
        ctx.textBaseline = "middle";
        for (let c = 0; c < 9; ++c) ctx.fillText(String(9 - c), B.x + (c + 0.5) * L.SQ_W, B.y - 7);
        for (let r = 0; r < 9; ++r) ctx.fillText("一二三四五六七八九"[r], B.x + B.w + 5.5, B.y + (r + 0.5) * L.SQ_H);
    }

    function drawHands(ctx, scene) {
        const pos = scene.match.position;
        for (const side of [R.BLACK, R.WHITE]) {
            const area = L.HANDS[side];
            ctx.fillStyle = COLOURS.handArea;
            roundRect(ctx, area.x, area.y, area.w, area.h, 4);
            ctx.fill();
            for (const slot of L.handSlots(pos, side)) {
                const r = slot.rect;
                const sel = scene.selection;
                if (sel && sel.kind === "hand" && sel.side === side && sel.code === slot.code) {
                    ctx.fillStyle = COLOURS.selected;
                    roundRect(ctx, r.x + 1, r.y + 1, r.w - 2, r.h - 2, 3);
                    ctx.fill();
                }
                drawPiece(ctx, slot.code, side, r.x + r.w / 2 - 2, r.y + r.h / 2, 17, 21);
                if (slot.count > 1) {
                    ctx.fillStyle = COLOURS.accent;
                    ctx.font = "bold 8px " + UI_FONT;
                    ctx.textAlign = "right";
                    ctx.textBaseline = "alphabetic";
                    ctx.fillText(String(slot.count), r.x + r.w - 1, r.y + r.h - 2);
                }
            }
            const label = L.LABELS[side];
            ctx.fillStyle = pos.side === side && !scene.match.result ? COLOURS.accent : COLOURS.dimText;
            ctx.font = "8.5px " + UI_FONT;
            ctx.textAlign = "left";
            ctx.textBaseline = "middle";
            const text = (side === R.BLACK ? "▲ " : "△ ") + scene.names[side];
            ctx.fillText(text, label.x, label.y + label.h / 2);
            if (scene.thinking && pos.side === side) {
                drawThinking(ctx, label.x + ctx.measureText(text).width + 6, label.y + label.h / 2, scene.thinkingMs || 0);
            }
        }
    }

    // Three dots that light one after another while the computer thinks.
    function drawThinking(ctx, x, y, ms) {
        const lit = Math.floor(ms / 160) % 3;
        for (let i = 0; i < 3; ++i) {
            ctx.globalAlpha = i === lit ? 1 : 0.3;
            ctx.fillStyle = COLOURS.accent;
            ctx.beginPath();
            ctx.arc(x + i * 5, y, 1.6, 0, Math.PI * 2);
            ctx.fill();
        }
        ctx.globalAlpha = 1;
    }

    function drawTexts(ctx, scene) {
        ctx.textAlign = "center";
        ctx.textBaseline = "middle";
        ctx.fillStyle = scene.match.result ? COLOURS.accent : COLOURS.text;
        ctx.font = "bold 11px " + UI_FONT;
        ctx.fillText(scene.status, L.WIDTH / 2, L.STATUS.y + L.STATUS.h / 2);
        const texts = scene.match.texts;
        if (texts.length) {
            ctx.fillStyle = COLOURS.dimText;
            ctx.font = "9px " + UI_FONT;
            ctx.fillText(texts.length + ". " + texts[texts.length - 1], L.WIDTH / 2, L.RECORD.y + L.RECORD.h / 2);
        }
    }

    function drawPromotion(ctx, scene) {
        const p = scene.promotion;
        if (!p) return;
        ctx.fillStyle = "rgba(0, 0, 0, 0.35)";
        ctx.fillRect(L.BOARD.x, L.BOARD.y, L.BOARD.w, L.BOARD.h);
        for (const choice of L.promotionChoices(p.to)) {
            const r = choice.rect;
            ctx.fillStyle = choice.promote ? "#f6e3b0" : "#d9cfbb";
            roundRect(ctx, r.x, r.y, r.w, r.h, 4);
            ctx.fill();
            ctx.strokeStyle = COLOURS.pieceEdge;
            ctx.lineWidth = 1;
            ctx.stroke();
            const code = choice.promote ? p.code + R.PROMOTED : p.code;
            drawPiece(ctx, code, R.BLACK, r.x + r.w / 2, r.y + r.h / 2, r.w * 0.7, r.h * 0.72);
        }
    }

    function drawDrag(ctx, scene) {
        const d = scene.drag;
        if (!d || !d.active) return;
        ctx.save();
        ctx.shadowColor = "rgba(0, 0, 0, 0.5)";
        ctx.shadowBlur = 4;
        ctx.shadowOffsetY = 2;
        drawPiece(ctx, d.code, d.side, d.x, d.y - 8, L.SQ_W * 1.0, L.SQ_H * 1.0);
        ctx.restore();
    }

    // The phone-remote panel with its QR code, drawn on whole device pixels so that a camera
    // can read it at any zoom.
    function drawQr(ctx, scene, scale) {
        const q = scene.qr;
        if (!q || q.state === "off") return;
        const P = L.QR_PANEL;
        ctx.fillStyle = "rgba(0, 0, 0, 0.6)";
        ctx.fillRect(0, 0, L.WIDTH, L.HEIGHT);
        ctx.fillStyle = "#ffffff";
        roundRect(ctx, P.x, P.y, P.w, P.h, 8);
        ctx.fill();
        const close = L.qrClose();
        ctx.save();
        ctx.strokeStyle = "#333";
        ctx.lineWidth = 1.6;
        ctx.beginPath();
        const cx = close.x + close.w / 2, cy = close.y + close.h / 2;
        ctx.moveTo(cx - 5, cy - 5); ctx.lineTo(cx + 5, cy + 5);
        ctx.moveTo(cx + 5, cy - 5); ctx.lineTo(cx - 5, cy + 5);
        ctx.stroke();
        ctx.restore();
        ctx.fillStyle = "#222";
        ctx.font = "bold 10px " + UI_FONT;
        ctx.textAlign = "center";
        ctx.textBaseline = "middle";
        ctx.fillText("Phone remote", P.x + P.w / 2, P.y + 13);

        const box = { x: P.x + 14, y: P.y + 26, size: P.w - 28 };
        if (q.code) {
            const n = q.code.getModuleCount();
            const module = Math.max(1, Math.floor((box.size * scale) / (n + 2)));
            const side = module * n;
            const ox = Math.round((box.x + box.size / 2) * scale - side / 2);
            const oy = Math.round((box.y + box.size / 2) * scale - side / 2);
            ctx.save();
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.fillStyle = "#000000";
            for (let r = 0; r < n; ++r) {
                for (let c = 0; c < n; ++c) {
                    if (q.code.isDark(r, c)) ctx.fillRect(ox + c * module, oy + r * module, module, module);
                }
            }
            ctx.restore();
        } else {
            ctx.fillStyle = "#777";
            ctx.font = "9px " + UI_FONT;
            ctx.fillText("Open this address on your phone:", P.x + P.w / 2, box.y + box.size / 2 - 8);
        }
        const connected = q.state === "connected";
        ctx.fillStyle = connected ? COLOURS.good : "#444";
        ctx.font = "bold 9.5px " + UI_FONT;
        ctx.fillText(connected ? "● Phone connected" : "Scan with your phone", P.x + P.w / 2, P.y + P.h - 26);
        ctx.fillStyle = "#666";
        ctx.font = "6.5px " + UI_FONT;
        ctx.fillText(fitText(ctx, q.url, P.w - 12), P.x + P.w / 2, P.y + P.h - 12);
    }

    // The text cut with an ellipsis where it would be wider than `width`.
    function fitText(ctx, text, width) {
        if (ctx.measureText(text).width <= width) return text;
        let n = text.length;
        while (n > 1 && ctx.measureText(text.slice(0, n) + "…").width > width) --n;
        return text.slice(0, n) + "…";
    }

    function drawMenu(ctx, scene) {
        ctx.fillStyle = COLOURS.accent;
        ctx.font = "bold 30px " + UI_FONT;
        ctx.textAlign = "center";
        ctx.textBaseline = "middle";
        ctx.fillText("KILN", L.WIDTH / 2, 110);
        drawPiece(ctx, R.KING, R.WHITE, L.WIDTH / 2 - 24, 165, 30, 34);
        drawPiece(ctx, R.KING, R.BLACK, L.WIDTH / 2 + 24, 165, 30, 34);
        const b = L.MENU_PLAY;
        ctx.fillStyle = scene.pressed === "menuPlay" ? COLOURS.buttonPressed : COLOURS.button;
        roundRect(ctx, b.x, b.y, b.w, b.h, 8);
        ctx.fill();
        ctx.fillStyle = COLOURS.text;
        ctx.font = "bold 13px " + UI_FONT;
        ctx.fillText("将棋  Shogi", b.x + b.w / 2, b.y + b.h / 2);
    }

    // Draws the whole view; `scale` is device pixels per logical pixel.
    function paint(ctx, scene, scale) {
        ctx.setTransform(scale, 0, 0, scale, 0, 0);
        ctx.fillStyle = COLOURS.background;
        ctx.fillRect(0, 0, L.WIDTH, L.HEIGHT);
        drawBar(ctx, scene);
        if (scene.show === "menu") {
            drawMenu(ctx, scene);
        } else {
            drawHands(ctx, scene);
            drawBoard(ctx, scene);
            drawTexts(ctx, scene);
            drawPromotion(ctx, scene);
            drawDrag(ctx, scene);
        }
        drawQr(ctx, scene, scale);
    }

    root.KilnPaint = { paint, PIECE_FONT, UI_FONT };
})(typeof self !== "undefined" ? self : this);
