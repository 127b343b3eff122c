// The built web app in headless Chromium, opened the way the plug-in opens it, with a recorder
// standing in for the plug-in's page bridge.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const { execFileSync } = require("node:child_process");
const { Browser } = require("./support/chromium.js");

const stage = process.env.KILN_WEB_STAGE;
if (!stage) throw new Error("KILN_WEB_STAGE must name the staged web app (the build's web/ folder)");
const pageFile = path.join(stage, "kiln-v0.1-20260929", "edition.html");
const R = require(path.join(stage, "kiln-v0.1-20260929", "js", "rules.js"));
const artefacts = process.env.KILN_ARTEFACTS || fs.mkdtempSync(path.join(os.tmpdir(), "kiln-page-"));
fs.mkdirSync(artefacts, { recursive: true });

// What the coffee window asks for at a content height of 800 pixels.
const PLUGIN_QUERY = "qa&floating-demo&sound&show=shogi&yolkdirect&yolkmute&yolkzoom=2.0098&yolkfit=1";
const VIEW = { width: 392, height: 800 };
const RECORDER = `
    window.__kilnEvents = [];
    window.__JUCE__ = { backend: { emitEvent: function (name, payload) {
        var st = window.Kiln && window.Kiln.st;
        window.__kilnEvents.push({ name: name, show: st ? st.show : null, phase: st ? st.phase : null });
    } } };`;
const PAGE_HIDE = "try{window.dispatchEvent(new Event('pagehide'));Object.defineProperty(document,'visibilityState'," +
    "{configurable:true,get:function(){return 'hidden';}});document.dispatchEvent(new Event('visibilitychange'));}catch(e){}";
const PAGE_SHOW = "Object.defineProperty(document,'visibilityState',{configurable:true,get:function(){return 'visible';}});" +
    "document.dispatchEvent(new Event('visibilitychange'));";

let browser;
test.before(() => { browser = Browser.launch(); });
test.after(async () => { if (browser) await browser.close(); });

async function open(query, options) {
    const opts = Object.assign({ bridge: true }, options || {});
    const page = await browser.newPage(VIEW.width, VIEW.height);
    if (opts.bridge) await page.addInitScript(RECORDER);
    await page.navigate("file://" + pageFile + "?" + query);
    await page.waitFor("window.Kiln && Kiln.st.phase === 'play'", "the playing phase");
    return page;
}

const events = (page) => page.evaluate("__kilnEvents.map(function (e) { return e.name; })");

async function tap(page, where) {
    const p = await page.evaluate(where);
    assert.ok(p, "nothing at " + where);
    await page.evaluate(`YOLK.touch(0, ${p.x}, ${p.y}); YOLK.touch(2, ${p.x}, ${p.y});`);
}

// Share of light, piece-coloured pixels around the centre of each named square of a PNG shot
// of the whole page. The board is darker wood, the last-move tint yellower, so a square with a
// piece on it scores far above one without.
function pieceShares(page, pngBase64, squares) {
    return page.evaluate(`(async function () {
        var img = new Image();
        img.src = "data:image/png;base64,${pngBase64}";
        await img.decode();
        var c = document.createElement("canvas");
        c.width = img.width; c.height = img.height;
        var g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        var box = document.getElementById("view").getBoundingClientRect();
        var sx = img.width / window.innerWidth, sy = img.height / window.innerHeight;
        return ${JSON.stringify(squares)}.map(function (name) {
            var f = Kiln.view.square(name);
            var cx = (box.left + f.x * box.width) * sx, cy = (box.top + f.y * box.height) * sy;
            var hw = 0.03 * box.width * sx, hh = 0.02 * box.height * sy;
            var d = g.getImageData(Math.round(cx - hw), Math.round(cy - hh), Math.round(2 * hw), Math.round(2 * hh)).data;
            var light = 0;
            for (var i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 2] > 140) ++light;
            return light / (d.length / 4);
        });
    })()`);
}

async function screenshot(page, name) {
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(artefacts, name + ".png"), Buffer.from(shot.data, "base64"));
    return shot.data;
}

function pngSize(dataUrl) {
    const prefix = "data:image/png;base64,";
    assert.ok(dataUrl.startsWith(prefix), "not a PNG data URL: " + dataUrl.slice(0, 40));
    const bytes = Buffer.from(dataUrl.slice(prefix.length), "base64");
    assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.equal(bytes.toString("latin1", 12, 16), "IHDR");
    return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20), bytes };
}

// The text of the QR code in a frame, or null when it shows none.
function qrText(frame, name) {
    const file = path.join(artefacts, name + ".png");
    fs.writeFileSync(file, pngSize(frame).bytes);
    try {
        return execFileSync("zbarimg", ["--quiet", "--raw", file], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim();
    } catch (e) {
        if (e.status === 4) return null; // zbarimg: no symbol found
        throw e;
    }
}

test("opened as the plug-in opens it, the game becomes ready and playable", async () => {
    const page = await open(PLUGIN_QUERY);
    assert.equal(await page.evaluate("Kiln.st.show"), "shogi");
    await page.waitFor("__kilnEvents.length > 0", "yolkReady");
    const sent = await page.evaluate("__kilnEvents");
    assert.deepEqual(sent, [{ name: "yolkReady", show: "shogi", phase: "play" }]);
    assert.deepEqual(await page.evaluate("edition.sound()"), { available: true, muted: true, paused: false, context: "none" });
    assert.deepEqual(page.errors, []);
});

test("a touch plays a legal move that the board shows, and the computer answers legally", async () => {
    const page = await open(PLUGIN_QUERY);
    const before = await pieceShares(page, await screenshot(page, "page-start"), ["7g", "7f", "6g", "5e"]);
    await tap(page, "Kiln.view.square('7g')");
    await tap(page, "Kiln.view.square('7f')");
    assert.deepEqual((await page.evaluate("Kiln.moves()")).slice(0, 1), ["7g7f"]);

    await page.waitFor("Kiln.st.ply === 2 && !Kiln.st.thinking && Kiln.st.turn === 'black'", "the computer's reply");
    const after = await pieceShares(page, await screenshot(page, "page-after-reply"), ["7g", "7f", "6g", "5e"]);
    const [occupied, empty] = [before[2], before[3]];
    const middle = (occupied + empty) / 2;
    assert.ok(occupied > empty + 0.3, `a piece (${occupied}) and an empty square (${empty}) must differ`);
    assert.ok(before[0] > middle && before[1] < middle, "before: a pawn on 7g, nothing on 7f " + before);
    assert.ok(after[0] < middle && after[1] > middle, "after: 7g empty, the pawn on 7f " + after);

    const [mine, reply] = await page.evaluate("Kiln.moves()");
    let pos = R.applyMove(R.startPosition(), R.findMove(R.startPosition(), mine));
    const move = R.findMove(pos, reply);
    assert.ok(move, "the computer's " + reply + " is not legal");
    pos = R.applyMove(pos, move);
    assert.equal(await page.evaluate("Kiln.sfen()"), R.toSfen(pos));

    // A drag by touch: down, moves along the way, up on the target.
    const [from, to] = await page.evaluate("[Kiln.view.square('2g'), Kiln.view.square('2f')]");
    await page.evaluate(`YOLK.touch(0, ${from.x}, ${from.y}); YOLK.touch(1, ${from.x}, ${(from.y + to.y) / 2});
        YOLK.touch(1, ${to.x}, ${to.y}); YOLK.touch(2, ${to.x}, ${to.y});`);
    assert.equal((await page.evaluate("Kiln.moves()"))[2], "2g2f");
    assert.deepEqual(page.errors, []);
});

test("while the computer's turn waits for its search, the page keeps drawing it thinking", async () => {
    const page = await open(PLUGIN_QUERY);
    // The move and the watch in one script: every animation frame until the reply is in, and
    // what the view showed at each.
    const seen = await page.evaluate(`(async function () {
        var p = Kiln.view.square("7g"), q = Kiln.view.square("7f"), view = document.getElementById("view");
        YOLK.touch(0, p.x, p.y); YOLK.touch(2, p.x, p.y); YOLK.touch(0, q.x, q.y); YOLK.touch(2, q.x, q.y);
        var thinking = Kiln.st.thinking, frames = 0, pictures = {};
        while (Kiln.st.thinking) {
            await new Promise(function (r) { requestAnimationFrame(r); });
            if (!Kiln.st.thinking) break;
            ++frames;
            pictures[view.toDataURL()] = true;
        }
        return { thinking: thinking, frames: frames, pictures: Object.keys(pictures).length };
    })()`);
    assert.equal(seen.thinking, true, "the computer did not start thinking");
    assert.ok(seen.frames >= 2, "the page drew " + seen.frames + " frames while the computer waited");
    assert.ok(seen.pictures >= 2, "the thinking showed no movement");
    await page.waitFor("Kiln.st.ply === 2 && !Kiln.st.thinking", "the computer's reply");
    assert.deepEqual(page.errors, []);
});

test("touch input refuses what is not a touch", async () => {
    const page = await open(PLUGIN_QUERY);
    const answers = await page.evaluate("[YOLK.touch(0, NaN, 0.5), YOLK.touch(0, 0.5, Infinity), YOLK.touch(7, 0.5, 0.5)," +
        " YOLK.touch(0, -3, 9), YOLK.touch(2, -3, 9)]");
    assert.deepEqual(answers, [false, false, false, true, true]); // out of range is clamped, not refused
    assert.equal(await page.evaluate("Kiln.st.ply"), 0);
});

test("the phone QR panel shows the address and hides again", async () => {
    const page = await open(PLUGIN_QUERY);
    const url = "http://192.168.1.20:45789/9f3c1a7e52b04d8c6e1f2a3b4c5d6e7f/";
    const show = (state) => page.evaluate(`YOLK.showPhoneQr(${JSON.stringify(url)}, '${state}')`);
    assert.equal(qrText(await page.evaluate("YOLK.frame()"), "qr-none"), null);

    assert.equal(await show("wait"), true);
    assert.equal(await page.evaluate("Kiln.st.qr"), "wait");
    assert.equal(qrText(await page.evaluate("YOLK.frame()"), "qr-wait"), url);
    await screenshot(page, "page-qr-wait");

    await show("connected");
    assert.equal(await page.evaluate("Kiln.st.qr"), "connected");
    assert.equal(qrText(await page.evaluate("YOLK.frame()"), "qr-connected"), url);

    await show("off");
    assert.equal(await page.evaluate("Kiln.st.qr"), "off");
    assert.equal(qrText(await page.evaluate("YOLK.frame()"), "qr-off"), null);
    assert.equal(await show("bogus"), false);
    assert.equal(await page.evaluate("Kiln.st.qr"), "off");

    // Closed by the user: the plug-in hears of it.
    await show("wait");
    await tap(page, "Kiln.view.qrClose()");
    assert.equal(await page.evaluate("Kiln.st.qr"), "off");
    assert.ok((await events(page)).includes("yolkPhoneQrClosed"));
});

test("a frame is a PNG of the view's proportions, whatever the window", async () => {
    const page = await open(PLUGIN_QUERY);
    for (const size of [VIEW, { width: 500, height: 420 }]) {
        await page.send("Emulation.setDeviceMetricsOverride", { width: size.width, height: size.height, deviceScaleFactor: 1, mobile: false });
        const { width, height } = pngSize(await page.evaluate("YOLK.frame()"));
        assert.deepEqual([width, height], [195, 398]);
    }
});

test("the bar's buttons tell the plug-in", async (t) => {
    const cases = [
        { button: "phone", event: "yolkPhone" },
        { button: "close", event: "coffeeClose" },
        { button: "restart", event: "yolkRestart" },
    ];
    for (const c of cases) {
        await t.test(c.button, async () => {
            const page = await open(PLUGIN_QUERY);
            await tap(page, "Kiln.view.square('7g')");
            await tap(page, "Kiln.view.square('7f')");
            await tap(page, `Kiln.view.button('${c.button}')`);
            assert.deepEqual(await events(page), ["yolkReady", c.event]);
        });
    }
    await t.test("a new game starts from the beginning", async () => {
        const page = await open(PLUGIN_QUERY);
        await tap(page, "Kiln.view.square('7g')");
        await tap(page, "Kiln.view.square('7f')");
        await tap(page, "Kiln.view.button('restart')");
        assert.equal(await page.evaluate("Kiln.sfen()"), R.START_SFEN);
    });
    await t.test("sound on and off", async () => {
        const page = await open(PLUGIN_QUERY);
        await tap(page, "Kiln.view.button('sound')");
        assert.equal(await page.evaluate("edition.sound().muted"), false);
        await tap(page, "Kiln.view.button('sound')");
        assert.equal(await page.evaluate("edition.sound().muted"), true);
    });
});

test("a hidden page pauses the game and falls silent until it shows again", async () => {
    const page = await open(PLUGIN_QUERY);
    await tap(page, "Kiln.view.button('sound')");
    const [from, to] = await page.evaluate("[Kiln.view.square('7g'), Kiln.view.square('7f')]");
    // The move and the hide in one script: the computer's turn cannot start in between.
    await page.evaluate(`YOLK.touch(0, ${from.x}, ${from.y}); YOLK.touch(2, ${from.x}, ${from.y});
        YOLK.touch(0, ${to.x}, ${to.y}); YOLK.touch(2, ${to.x}, ${to.y}); ${PAGE_HIDE}`);
    assert.deepEqual(await page.evaluate("[Kiln.st.paused, Kiln.st.thinking, Kiln.st.ply, edition.sound().paused]"),
        [true, false, 1, true]);
    await page.evaluate(PAGE_SHOW);
    await page.waitFor("Kiln.st.ply === 2", "the computer's reply after the page shows again");
    assert.equal(await page.evaluate("Kiln.st.paused"), false);
});

test("in a plain browser the mouse plays and the plug-in's buttons are gone", async () => {
    const page = await open("show=shogi", { bridge: false });
    assert.deepEqual(await page.evaluate("[Kiln.view.button('close'), Kiln.view.button('phone'), Kiln.view.button('sound')]"),
        [null, null, null]);
    const click = async (square) => {
        const p = await page.evaluate(`(function () { var f = Kiln.view.square('${square}'), b = document.getElementById('view').getBoundingClientRect();
            return { x: b.left + f.x * b.width, y: b.top + f.y * b.height }; })()`);
        for (const type of ["mousePressed", "mouseReleased"]) {
            await page.send("Input.dispatchMouseEvent", { type, x: p.x, y: p.y, button: "left", buttons: type === "mousePressed" ? 1 : 0, clickCount: 1 });
        }
    };
    await click("2g");
    await click("2f");
    assert.deepEqual((await page.evaluate("Kiln.moves()")).slice(0, 1), ["2g2f"]);
    assert.deepEqual(page.errors, []);
});

test("without show=shogi a menu comes first; Enter opens the game", async () => {
    const page = await open("sound&yolkfit=1");
    assert.equal(await page.evaluate("Kiln.st.show"), "menu");
    assert.deepEqual(await events(page), []);
    await page.evaluate("['keydown','keyup'].forEach(function(t){var e=new KeyboardEvent(t,{key:'Enter',code:'Enter',keyCode:13,which:13,bubbles:true});window.dispatchEvent(e);document.dispatchEvent(e);});");
    assert.equal(await page.evaluate("Kiln.st.show"), "shogi");
    assert.deepEqual(await events(page), ["yolkReady"]);
});

test("with auto the computer plays both sides", async () => {
    const page = await open(PLUGIN_QUERY + "&auto");
    assert.equal(await page.evaluate("Kiln.st.human"), null);
    await page.waitFor("Kiln.st.ply >= 2", "two computer moves");
    const [first, second] = await page.evaluate("Kiln.moves()");
    const pos = R.applyMove(R.startPosition(), R.findMove(R.startPosition(), first));
    assert.ok(R.findMove(pos, second));
});
