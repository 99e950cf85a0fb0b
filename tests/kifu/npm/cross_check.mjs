// Reads every export of the generated games with shogiops, an independent shogi rules and
// notation library: each must parse whole, every ply must be legal under standard rules, and
// the game must end in the position of our SFEN export.
// Usage: node cross_check.mjs DIR

import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { normalizedCsaLines, parseCsaHeader, parseCsaMoveOrDrop } from "shogiops/notation/csa";
import { normalizedKifLines, parseKifHeader, parseKifMovesOrDrops } from "shogiops/notation/kif";
import { initialSfen, makeSfen, parseSfen } from "shogiops/sfen";
import { parseUsi } from "shogiops/util";

const dir = process.argv[2];

// Each reader gives the start position and a function yielding the next ply from the position.
function kif(text) {
  const start = parseKifHeader(text).unwrap();
  const plies = normalizedKifLines(text)
    .filter((line) => /^\d+ /.test(line))
    .map((line) => line.replace(/^\d+ +/, ""));
  const mds = parseKifMovesOrDrops(plies);
  return { start, count: plies.length, next: (_pos, i) => mds[i] };
}

function csa(text) {
  const start = parseCsaHeader(text).unwrap();
  const plies = normalizedCsaLines(text).filter((line) => /^[+-]\d{4}[A-Z]{2}$/.test(line));
  return { start, count: plies.length, next: (pos, i) => parseCsaMoveOrDrop(pos, plies[i]) };
}

function usi(text) {
  const words = text.trim().split(/\s+/);
  if (words[0] !== "position" || words[1] !== "startpos") throw new Error("not a startpos line");
  const plies = words.slice(3);
  const start = parseSfen("standard", initialSfen("standard")).unwrap();
  return { start, count: plies.length, next: (_pos, i) => parseUsi(plies[i]) };
}

const readers = {
  kif: (bytes) => kif(new TextDecoder("shift_jis", { fatal: true }).decode(bytes)),
  kifu: (bytes) => kif(new TextDecoder("utf-8", { fatal: true }).decode(bytes)),
  csa: (bytes) => csa(bytes.toString("latin1")),
  usi: (bytes) => usi(bytes.toString("latin1")),
};

function problem(bytes, read, expectedSfen) {
  const game = read(bytes);
  const pos = game.start;
  if (makeSfen(pos) !== initialSfen("standard")) return "not the even start";
  for (let i = 0; i < game.count; i++) {
    const md = game.next(pos, i);
    if (md === undefined) return `ply ${i + 1} does not parse`;
    if (!pos.isLegal(md)) return `ply ${i + 1} is not legal`;
    pos.play(md);
  }
  const expectedPlies = Number(expectedSfen.split(" ")[3]) - 1;
  if (game.count !== expectedPlies) return `${game.count} plies, not ${expectedPlies}`;
  const sfen = makeSfen(pos);
  return sfen === expectedSfen ? null : `ends in ${sfen}, not ${expectedSfen}`;
}

let passed = 0;
let failed = 0;
const games = readdirSync(dir).filter((f) => f.endsWith(".sfen"));
for (const sfenFile of games) {
  const base = sfenFile.slice(0, -".sfen".length);
  const expected = readFileSync(join(dir, sfenFile), "latin1").trim();
  for (const [ext, read] of Object.entries(readers)) {
    const file = join(dir, `${base}.${ext}`);
    let why;
    try {
      why = problem(readFileSync(file), read, expected);
    } catch (e) {
      why = `not read: ${e.message}`;
    }
    if (why === null) {
      passed++;
    } else {
      failed++;
      console.log(`${file}: ${why}`);
    }
  }
}
if (games.length === 0) failed++;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
