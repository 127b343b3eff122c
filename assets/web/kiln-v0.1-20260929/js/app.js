// The page: start-up phases, the canvas, the plug-in bridge and the functions it calls
// (YOLK.touch, YOLK.showPhoneQr, YOLK.frame), and the state it watches (Kiln.st).
(function (root) {
    "use strict";
    const R = root.KilnRules, L = root.KilnLayout, Paint = root.KilnPaint;
    const doc = root.document;

    const switches = root.KilnSwitches.parse(root.location.search);
    const MAX_URL = 1024;
    const FONT_WAIT_MS = 1500;

    // What the plug-in reads: `show` and `phase` ("boot", "gen", "settle", "ask", then "play").
    const st = {
        show: switches.show, phase: "boot", ply: 0, turn: "black", result: null, human: null,
        thinking: false, paused: false, qr: "off", muted: switches.mute,
    };

    // Events go to the plug-in through its page bridge; in a plain browser there is none.
    function backend() {
        const j = root.__JUCE__;
        return j && j.backend && typeof j.backend.emitEvent === "function" ? j.backend : null;
    }
    function emit(name) {
        const b = backend();
        if (!b) return;
        try { b.emitEvent(name, {}); } catch (e) { /* the plug-in may be going away */ }
    }

    const sound = new root.KilnSound(switches.sound, switches.mute);
    const ui = {
        show: switches.show, selection: null, moves: [], targets: [], drag: null, promotion: null,
        pressed: null, qr: { state: "off", url: "", code: null },
    };
    let play = null, input = null, canvas = null, ctx = null, deviceScale = 1, readySent = false;
    let frameCanvas = null;
    let thinkingSince = null, thinkingFrame = null;

    const host = {
        setTimeout: (f, ms) => root.setTimeout(f, ms),
        clearTimeout: (id) => root.clearTimeout(id),
        changed: () => { syncState(); repaint(); },
        played: (event) => {
            if (event.result) sound.chime(event.result.winner === null ? [523, 392] : [659, 523, 392]);
            else if (event.check) { sound.click(true); sound.chime([988]); }
            else sound.click(event.captured);
        },
    };

    function syncState() {
        if (!play) return;
        const m = play.match;
        st.show = ui.show;
        st.ply = m.moves.length;
        st.turn = m.position.side === R.BLACK ? "black" : "white";
        st.result = m.result ? { winner: m.result.winner === null ? null : (m.result.winner === R.BLACK ? "black" : "white"), reason: m.result.reason } : null;
        st.human = play.humanSide === null ? null : "black";
        st.thinking = play.thinking;
        st.paused = play.paused;
        st.qr = ui.qr.state;
        st.muted = sound.muted;
    }

    function buttons() {
        return L.buttons({ bridge: backend() !== null, sound: sound.available, menu: ui.show === "menu" });
    }

    function scene() {
        return {
            show: ui.show, match: play.match, selection: ui.selection, targets: ui.targets, drag: ui.drag,
            promotion: ui.promotion, pressed: ui.pressed, qr: ui.qr, buttons: buttons(), muted: sound.muted,
            thinking: play.thinking, thinkingMs: thinkingSince === null ? 0 : now() - thinkingSince, status: play.statusText(),
            names: [play.sideName(R.BLACK), play.sideName(R.WHITE)],
        };
    }

    function repaint() {
        if (!ctx || !play || st.phase === "boot" || st.phase === "gen") return;
        Paint.paint(ctx, scene(), deviceScale);
        animateThinking();
    }

    // While the computer's turn waits for its search, the page keeps drawing: the thinking dots
    // move on every animation frame.
    function animateThinking() {
        const thinking = play && play.thinking && !play.paused;
        if (!thinking) { thinkingSince = null; return; }
        if (thinkingSince === null) thinkingSince = now();
        if (thinkingFrame === null && typeof root.requestAnimationFrame === "function") {
            thinkingFrame = root.requestAnimationFrame(() => { thinkingFrame = null; repaint(); });
        }
    }

    function now() {
        return root.performance && typeof root.performance.now === "function" ? root.performance.now() : Date.now();
    }

    // ---- actions ----

    function act(name) {
        if (name === "close") emit("coffeeClose");
        else if (name === "phone") emit("yolkPhone");
        else if (name === "sound") { sound.setMuted(!sound.muted); syncState(); }
        else if (name === "restart") restart();
    }

    function restart() {
        input.clearSelection();
        play.newGame();
        // The plug-in answers by reloading the page, which gives the same fresh game.
        emit("yolkRestart");
    }

    function closeQr() {
        setQr("", "off");
        emit("yolkPhoneQrClosed");
    }

    function startShogi() {
        if (ui.show === "shogi") return;
        ui.show = "shogi";
        play.newGame();
        announceReady();
    }

    function setQr(url, state) {
        if (state === "off") {
            ui.qr = { state: "off", url: "", code: null };
        } else {
            const text = String(url).slice(0, MAX_URL);
            const code = text === ui.qr.url && ui.qr.code ? ui.qr.code : encodeQr(text);
            ui.qr = { state, url: text, code };
        }
        syncState();
        repaint();
    }

    // The QR encoder is copied into the app when it is built; without it the panel shows the
    // address as text.
    function encodeQr(text) {
        if (typeof root.qrcode !== "function" || text === "") return null;
        try {
            const q = root.qrcode(0, "M");
            q.addData(text);
            q.make();
            return q;
        } catch (e) {
            return null;
        }
    }

    // The computer's warm-up (computer.js), a search a task while the player looks at the board.
    function warmUpComputer() {
        const budgets = root.KilnComputer.WARM_UP_BUDGETS;
        let i = 0;
        const next = () => {
            if (i >= budgets.length) return;
            if (!play.thinking) root.KilnComputer.chooseMove(R.startPosition(), { seed: i + 1, budget: budgets[i] });
            ++i;
            root.setTimeout(next, 100);
        };
        root.setTimeout(next, 100);
    }

    function announceReady() {
        if (readySent || ui.show !== "shogi" || st.phase !== "play") return;
        readySent = true;
        emit("yolkReady");
    }

    // ---- the view ----

    function fit() {
        const w = root.innerWidth, h = root.innerHeight;
        const fitted = w > 0 && h > 0 ? Math.min(w / L.WIDTH, h / L.HEIGHT) : null;
        let css = switches.zoom;
        if (fitted && (switches.fit || css === null)) css = fitted;
        if (!css) css = 1;
        const dpr = root.devicePixelRatio > 0 ? root.devicePixelRatio : 1;
        canvas.style.width = (L.WIDTH * css).toFixed(2) + "px";
        canvas.style.height = (L.HEIGHT * css).toFixed(2) + "px";
        canvas.width = Math.max(1, Math.round(L.WIDTH * css * dpr));
        canvas.height = Math.max(1, Math.round(L.HEIGHT * css * dpr));
        deviceScale = canvas.width / L.WIDTH;
        repaint();
    }

    function toLogical(event) {
        const rect = canvas.getBoundingClientRect();
        if (rect.width <= 0 || rect.height <= 0) return null;
        return {
            x: ((event.clientX - rect.left) / rect.width) * L.WIDTH,
            y: ((event.clientY - rect.top) / rect.height) * L.HEIGHT,
        };
    }

    function listenPointer() {
        const on = (type, handler) => canvas.addEventListener(type, (e) => {
            if (!e.isPrimary || !play) return;
            const p = toLogical(e);
            if (!p) return;
            e.preventDefault();
            handler(p, e);
        });
        on("pointerdown", (p, e) => {
            try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
            sound.sync();
            input.down(p.x, p.y);
        });
        on("pointermove", (p) => input.move(p.x, p.y));
        on("pointerup", (p) => input.up(p.x, p.y));
        canvas.addEventListener("pointercancel", () => { if (input) input.up(-1, -1); });
    }

    function listenPage() {
        root.addEventListener("resize", fit);
        root.addEventListener("pagehide", () => pause(true));
        root.addEventListener("pageshow", () => pause(doc.visibilityState === "hidden"));
        doc.addEventListener("visibilitychange", () => pause(doc.visibilityState === "hidden"));
        root.addEventListener("keydown", (e) => {
            if (e.key === "Enter" && play && st.phase === "play" && ui.show === "menu") startShogi();
        });
    }

    function pause(hidden) {
        sound.setPaused(hidden);
        if (play) play.setPaused(hidden);
        syncState();
    }

    // ---- what the plug-in calls ----

    const YOLK = {
        // type 0 down, 1 move, 2 up; x and y are fractions of the view.
        touch(type, x, y) {
            if (!input || !Number.isFinite(x) || !Number.isFinite(y)) return false;
            const lx = Math.min(1, Math.max(0, x)) * L.WIDTH, ly = Math.min(1, Math.max(0, y)) * L.HEIGHT;
            if (type === 0) input.down(lx, ly);
            else if (type === 1) input.move(lx, ly);
            else if (type === 2) input.up(lx, ly);
            else return false;
            return true;
        },
        showPhoneQr(url, state) {
            if (state !== "off" && state !== "wait" && state !== "connected") return false;
            setQr(url === undefined || url === null ? "" : url, state);
            return true;
        },
        // The view at one device pixel per logical pixel, as a PNG data URL.
        frame() {
            if (!play || !doc) return "";
            try {
                if (!frameCanvas) {
                    frameCanvas = doc.createElement("canvas");
                    frameCanvas.width = L.WIDTH;
                    frameCanvas.height = L.HEIGHT;
                }
                Paint.paint(frameCanvas.getContext("2d"), scene(), 1);
                return frameCanvas.toDataURL("image/png");
            } catch (e) {
                return "";
            }
        },
    };

    function centreOf(rect) {
        return { x: (rect.x + rect.w / 2) / L.WIDTH, y: (rect.y + rect.h / 2) / L.HEIGHT };
    }

    // Positions on the view as fractions, for scripted play and checks.
    const view = {
        square: (name) => { const sq = R.parseSquare(name); return sq < 0 ? null : centreOf(L.squareRect(sq)); },
        hand: (side, letter) => {
            const code = "plnsgbr".indexOf(String(letter).toLowerCase()) + 1;
            const slot = play && L.handSlots(play.match.position, side === "white" ? R.WHITE : R.BLACK).find((s) => s.code === code);
            return slot ? centreOf(slot.rect) : null;
        },
        button: (name) => { const b = buttons().find((x) => x.name === name); return b ? centreOf(b.rect) : null; },
        promotion: (promote) => {
            if (!ui.promotion) return null;
            return centreOf(L.promotionChoices(ui.promotion.to).find((c) => c.promote === promote).rect);
        },
        qrClose: () => centreOf(L.qrClose()),
        menuPlay: () => centreOf(L.MENU_PLAY),
    };

    root.YOLK = YOLK;
    root.Kiln = {
        st, view,
        sfen: () => (play ? R.toSfen(play.match.position) : ""),
        moves: () => (play ? play.match.moves.map(R.moveToUsi) : []),
    };
    root.edition = { sound: () => sound.state() };

    // ---- start-up ----

    const nextTask = () => new Promise((resolve) => root.setTimeout(resolve, 0));

    function fontsLoaded() {
        if (!doc.fonts || typeof doc.fonts.load !== "function") return Promise.resolve();
        const wait = new Promise((resolve) => root.setTimeout(resolve, FONT_WAIT_MS));
        const load = doc.fonts.load("bold 16px " + Paint.PIECE_FONT, "玉").catch(() => null);
        return Promise.race([load, wait]);
    }

    async function boot() {
        canvas = doc.getElementById("view");
        ctx = canvas.getContext("2d");
        listenPage();
        await nextTask();
        st.phase = "gen";
        play = new root.KilnPlay.Play(host, switches.auto, (Math.random() * 4294967296) >>> 0);
        input = new root.KilnInput({ play, ui, buttons, act, closeQr, startShogi, repaint });
        if (doc.visibilityState === "hidden") play.setPaused(true);
        await nextTask();
        st.phase = "settle";
        await fontsLoaded();
        fit();
        listenPointer();
        await nextTask();
        st.phase = "ask";
        sound.sync();
        await nextTask();
        st.phase = "play";
        syncState();
        repaint();
        announceReady();
        warmUpComputer();
    }

    boot();
})(typeof self !== "undefined" ? self : this);
