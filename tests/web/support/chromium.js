// Headless Chromium driven over its DevTools protocol on a pipe (no network port, no extra
// packages): launch, open a page, evaluate scripts, close.
"use strict";

const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const CANDIDATES = [
    "/usr/lib/chromium/chromium-headless-shell",
    "/usr/bin/chromium-headless-shell",
    "/usr/bin/chromium",
];

function findBrowser() {
    if (process.env.KILN_CHROMIUM) return process.env.KILN_CHROMIUM;
    const found = CANDIDATES.find((p) => fs.existsSync(p));
    if (!found) throw new Error("no headless Chromium found (scripts/setup installs chromium-headless-shell)");
    return found;
}

class Browser {
    constructor(child, userDir) {
        this.child = child;
        this.userDir = userDir;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        this.buffer = "";
        this.exited = new Promise((resolve) => child.once("exit", resolve));
        child.stdio[4].on("data", (chunk) => this.receive(chunk));
        this.stderr = "";
        child.stderr.on("data", (d) => { this.stderr = (this.stderr + d).slice(-4000); });
        child.once("exit", (code) => {
            for (const { reject } of this.pending.values()) reject(new Error("browser exited " + code + "\n" + this.stderr));
            this.pending.clear();
        });
    }

    static launch() {
        const exe = findBrowser();
        const userDir = fs.mkdtempSync(path.join(os.tmpdir(), "kiln-chromium-"));
        const args = [
            "--remote-debugging-pipe", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-dev-shm-usage", "--hide-scrollbars", "--mute-audio", "--font-render-hinting=none",
            "--user-data-dir=" + userDir, "about:blank",
        ];
        const child = spawn(exe, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
        return new Browser(child, userDir);
    }

    receive(chunk) {
        this.buffer += chunk.toString("utf8");
        let end;
        while ((end = this.buffer.indexOf("\0")) >= 0) {
            const message = JSON.parse(this.buffer.slice(0, end));
            this.buffer = this.buffer.slice(end + 1);
            if (message.id !== undefined && this.pending.has(message.id)) {
                const { resolve, reject } = this.pending.get(message.id);
                this.pending.delete(message.id);
                if (message.error) reject(new Error(message.error.message));
                else resolve(message.result);
            } else if (message.method) {
                for (const l of this.listeners) l(message);
            }
        }
    }

    send(method, params, sessionId) {
        const id = this.nextId++;
        const message = { id, method, params: params || {} };
        if (sessionId) message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject });
            this.child.stdio[3].write(JSON.stringify(message) + "\0");
        });
    }

    async newPage(width, height) {
        const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
        const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
        const page = new Page(this, sessionId);
        await page.send("Page.enable");
        await page.send("Runtime.enable");
        await page.send("Emulation.setDeviceMetricsOverride",
            { width, height, deviceScaleFactor: 1, mobile: false });
        return page;
    }

    async close() {
        try {
            await Promise.race([this.send("Browser.close"), this.exited]);
        } catch (e) { /* already gone */ }
        await Promise.race([this.exited, new Promise((r) => setTimeout(r, 5000))]);
        if (this.child.exitCode === null) this.child.kill("SIGKILL");
        fs.rmSync(this.userDir, { recursive: true, force: true });
    }
}

class Page {
    constructor(browser, sessionId) {
        this.browser = browser;
        this.sessionId = sessionId;
        this.errors = [];
        browser.listeners.push((m) => {
            if (m.sessionId !== sessionId) return;
            if (m.method === "Runtime.exceptionThrown") this.errors.push(m.params.exceptionDetails.exception
                ? m.params.exceptionDetails.exception.description : m.params.exceptionDetails.text);
        });
    }

    send(method, params) {
        return this.browser.send(method, params, this.sessionId);
    }

    // Runs before any script of every document the page loads.
    addInitScript(source) {
        return this.send("Page.addScriptToEvaluateOnNewDocument", { source });
    }

    navigate(url) {
        return this.send("Page.navigate", { url });
    }

    async evaluate(expression) {
        const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
        if (r.exceptionDetails) {
            const ex = r.exceptionDetails.exception;
            throw new Error("page: " + (ex && ex.description ? ex.description : r.exceptionDetails.text));
        }
        return r.result.value;
    }

    // Polls until the expression is truthy; returns its value. The deadline only turns a hang
    // into a failure, it never decides a pass.
    async waitFor(expression, what, timeoutMs) {
        const deadline = Date.now() + (timeoutMs || 15000);
        for (;;) {
            const value = await this.evaluate(expression);
            if (value) return value;
            if (Date.now() > deadline) throw new Error("timed out waiting for " + what);
            await new Promise((r) => setTimeout(r, 25));
        }
    }
}

module.exports = { Browser };
