#!/usr/bin/env node
// Times the web app's computer player: it plays itself from the starting position with fixed
// seeds, game after game, until at least the asked number of searches has been measured. Each
// search blocks the page for as long as it runs. Goal: every search under 300 ms.
//
//   node tools/bench/computer_bench.js [searches] [plies per game]
//   cmake --build build --target bench_computer
//
// Wall time is what the page feels; on a shared, loaded machine it includes the time the system
// gave to others, so the processor time of this process and the load are printed beside it.
"use strict";

const os = require("node:os");
const path = require("node:path");
const app = path.join(__dirname, "../../assets/web/kiln-v0.1-20260929/js");
const R = require(path.join(app, "rules.js"));
const C = require(path.join(app, "computer.js"));

const GOAL_MS = 300;
const wanted = Math.max(1, Number(process.argv[2]) || 500);
const plies = Math.max(1, Number(process.argv[3]) || 120);

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function timed(pos, seed) {
    const cpu = process.cpuUsage();
    const start = process.hrtime.bigint();
    const answer = C.chooseMove(pos, { seed });
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    const used = process.cpuUsage(cpu);
    return { answer, ms, cpuMs: (used.user + used.system) / 1000 };
}

const loadBefore = os.loadavg();
// The page warms the computer up with small searches before its first real one, on code the
// engine has not compiled yet: each timed on its own, as the page runs them.
const warmUps = C.WARM_UP_BUDGETS.map((budget, i) => {
    const start = process.hrtime.bigint();
    C.chooseMove(R.startPosition(), { seed: i + 1, budget });
    return Number(process.hrtime.bigint() - start) / 1e6;
});
const first = timed(R.applyMove(R.startPosition(), R.findMove(R.startPosition(), "7g7f")), 1);

const wall = [], cpu = [], positions = [], depths = {};
let slowest = { ms: 0 }, games = 0;
while (wall.length < wanted) {
    let pos = R.startPosition();
    for (let ply = 0; ply < plies && wall.length < wanted; ++ply) {
        const { answer, ms, cpuMs } = timed(pos, 1000 * games + ply + 1);
        if (!answer) break;
        wall.push(ms);
        cpu.push(cpuMs);
        positions.push(answer.positions);
        depths[answer.depth] = (depths[answer.depth] || 0) + 1;
        if (ms > slowest.ms) slowest = { ms, sfen: R.toSfen(pos) };
        pos = R.applyMove(pos, answer.move);
    }
    ++games;
}
const loadAfter = os.loadavg();

const figures = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return `median ${percentile(sorted, 0.5).toFixed(1)} ms, 99% ${percentile(sorted, 0.99).toFixed(1)} ms, ` +
        `max ${sorted[sorted.length - 1].toFixed(1)} ms`;
};
const over = wall.filter((t) => t >= GOAL_MS).length;
console.log(`computer move search: ${wall.length} searches in ${games} seeded self-play games ` +
    `(node ${process.version}, budget ${C.BUDGET} positions, ${os.cpus().length} cores)`);
console.log(`  wall time:      ${figures(wall)}`);
console.log(`  processor time: ${figures(cpu)}`);
console.log(`  the page's warm-up searches: ${warmUps.map((ms) => ms.toFixed(0)).join(", ")} ms; ` +
    `the first real search after them: ${first.ms.toFixed(1)} ms`);
console.log(`  searches at or over ${GOAL_MS} ms: ${over} (${((100 * over) / wall.length).toFixed(1)} %)`);
console.log(`  depth reached: ${JSON.stringify(depths)}, positions per search: median ` +
    `${percentile([...positions].sort((a, b) => a - b), 0.5)}, max ${Math.max(...positions)}`);
console.log(`  load average before ${loadBefore.map((l) => l.toFixed(1)).join(" ")}, after ${loadAfter.map((l) => l.toFixed(1)).join(" ")}`);
console.log(`  slowest position: ${slowest.sfen}`);
