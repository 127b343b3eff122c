// The few sounds of the game, made with Web Audio: nothing is loaded.
// `available` is false without the "sound" switch: then nothing is ever created or played.
(function (root) {
    "use strict";

    class Sound {
        constructor(available, muted) {
            this.available = available;
            this.muted = muted;
            this.paused = false;
            this.context = null;
        }

        // Created on first need: browsers may refuse an audio context before a user gesture.
        ensureContext() {
            if (!this.available || this.context) return this.context;
            const Ctx = root.AudioContext || root.webkitAudioContext;
            if (!Ctx) { this.available = false; return null; }
            try {
                this.context = new Ctx();
            } catch (e) {
                this.available = false;
            }
            return this.context;
        }

        audible() {
            return this.available && !this.muted && !this.paused;
        }

        setMuted(muted) {
            this.muted = muted;
            this.sync();
        }

        setPaused(paused) {
            this.paused = paused;
            this.sync();
        }

        sync() {
            const ctx = this.audible() ? this.ensureContext() : this.context;
            if (!ctx) return;
            try {
                if (this.audible() && ctx.state === "suspended") ctx.resume();
                else if (!this.audible() && ctx.state === "running") ctx.suspend();
            } catch (e) { /* a context that cannot switch stays as it is */ }
        }

        state() {
            return {
                available: this.available,
                muted: this.muted,
                paused: this.paused,
                context: this.context ? this.context.state : "none",
            };
        }

        // A wooden click: a short band-passed noise burst over a low knock.
        click(loud) {
            const ctx = this.playable();
            if (!ctx) return;
            const t = ctx.currentTime, length = Math.floor(ctx.sampleRate * 0.06);
            const buffer = ctx.createBuffer(1, length, ctx.sampleRate);
            const data = buffer.getChannelData(0);
            let seed = 12345;
            for (let i = 0; i < length; ++i) {
                seed = (seed * 1103515245 + 12345) & 0x7fffffff;
                data[i] = (seed / 0x3fffffff - 1) * Math.exp(-i / (length * 0.12));
            }
            const noise = ctx.createBufferSource();
            noise.buffer = buffer;
            const band = ctx.createBiquadFilter();
            band.type = "bandpass";
            band.frequency.value = 2200;
            band.Q.value = 1.2;
            const gain = ctx.createGain();
            gain.gain.value = loud ? 0.5 : 0.32;
            noise.connect(band).connect(gain).connect(ctx.destination);
            noise.start(t);
            this.tone(190, t, 0.05, loud ? 0.35 : 0.22, "sine");
        }

        chime(notes) {
            const ctx = this.playable();
            if (!ctx) return;
            notes.forEach((f, i) => this.tone(f, ctx.currentTime + i * 0.12, 0.16, 0.12, "triangle"));
        }

        tone(frequency, at, length, level, type) {
            const ctx = this.context;
            const osc = ctx.createOscillator();
            osc.type = type;
            osc.frequency.value = frequency;
            const gain = ctx.createGain();
            gain.gain.setValueAtTime(level, at);
            gain.gain.exponentialRampToValueAtTime(0.0001, at + length);
            osc.connect(gain).connect(ctx.destination);
            osc.start(at);
            osc.stop(at + length + 0.02);
        }

        playable() {
            if (!this.audible()) return null;
            const ctx = this.ensureContext();
            if (!ctx) return null;
            if (ctx.state === "suspended") {
                try { ctx.resume(); } catch (e) { return null; }
            }
            return ctx;
        }
    }

    root.KilnSound = Sound;
})(typeof self !== "undefined" ? self : this);
