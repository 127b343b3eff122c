#!/usr/bin/env node
// Times the web app's computer player: it plays itself from the starting position with fixed
// seeds and every move's search is measured. Goal: under 300 ms a move.
//
//   node tools/bench/computer_bench.js [games] [plies per game]
//   cmake --build build --target bench_computer
"use strict";

const path = require("node:path");
const app = path.join(__dirname, "../../assets/web/kiln-v0.1-20260929/js");
const R = require(path.join(app, "rules.js"));
const C = require(path.join(app, "computer.js"));

const GOAL_MS = 300;
const games = Math.max(1, Number(process.argv[2]) || 6);
const plies = Math.max(1, Number(process.argv[3]) || 120);

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// One untimed search first, so that compilation is not charged to the first measured move.
C.chooseMove(R.startPosition(), { seed: 1 });

const times = [], depths = {}, nodes = [];
let slowest = { ms: 0 };
for (let game = 0; game < games; ++game) {
    let pos = R.startPosition();
    for (let ply = 0; ply < plies; ++ply) {
        const start = process.hrtime.bigint();
        const answer = C.chooseMove(pos, { seed: 1000 * game + ply + 1 });
        const ms = Number(process.hrtime.bigint() - start) / 1e6;
        if (!answer) break;
        times.push(ms);
        nodes.push(answer.nodes);
        depths[answer.depth] = (depths[answer.depth] || 0) + 1;
        if (ms > slowest.ms) slowest = { ms, sfen: R.toSfen(pos) };
        pos = R.applyMove(pos, answer.move);
    }
}

const sorted = [...times].sort((a, b) => a - b);
const over = times.filter((t) => t >= GOAL_MS).length;
const mean = times.reduce((a, b) => a + b, 0) / times.length;
console.log(`computer move search: ${times.length} moves in ${games} self-play games (node ${process.version})`);
console.log(`  mean ${mean.toFixed(1)} ms, median ${percentile(sorted, 0.5).toFixed(1)} ms, ` +
    `90% ${percentile(sorted, 0.9).toFixed(1)} ms, 99% ${percentile(sorted, 0.99).toFixed(1)} ms, max ${sorted[sorted.length - 1].toFixed(1)} ms`);
console.log(`  moves at or over ${GOAL_MS} ms: ${over} (${((100 * over) / times.length).toFixed(1)} %)`);
console.log(`  depth reached: ${JSON.stringify(depths)}, positions searched per move: median ${[...nodes].sort((a, b) => a - b)[nodes.length >> 1]}`);
console.log(`  slowest position: ${slowest.sfen}`);
