// Reads every export of the generated games with independent record libraries: shogiops (a
// rules and notation library: every ply must also be legal under standard rules), tsshogi
// (under ShogiHome) and json-kifu-format (under Kifu for JS). Each must read the game whole and
// end in the position of our SFEN export. Some games must decline a promotion, which the KIF
// readers once stopped at.
// Usage: node cross_check.mjs DIR

import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import jsonKifuFormat from "json-kifu-format";
import { normalizedCsaLines, parseCsaHeader, parseCsaMoveOrDrop } from "shogiops/notation/csa";
import { normalizedKifLines, parseKifHeader, parseKifMovesOrDrops } from "shogiops/notation/kif";
import { initialSfen, makeSfen, parseSfen } from "shogiops/sfen";
import { parseUsi } from "shogiops/util";
import { importCSA, importKI2, importKIF, Move } from "tsshogi";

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

const shiftJis = (bytes) => new TextDecoder("shift_jis", { fatal: true }).decode(bytes);
const utf8 = (bytes) => new TextDecoder("utf-8", { fatal: true }).decode(bytes);
const encodings = { kif: shiftJis, kifu: utf8, ki2: shiftJis, ki2u: utf8, csa: utf8, usi: utf8 };

const shogiops = {
  kif: (text) => kif(text),
  kifu: (text) => kif(text),
  csa: (text) => csa(text),
  usi: (text) => usi(text),
};

// The other two readers give the number of plies and the final SFEN, move number included.
const tsshogiImports = { kif: importKIF, kifu: importKIF, ki2: importKI2, ki2u: importKI2, csa: importCSA };
function tsshogi(ext, text) {
  const record = tsshogiImports[ext](text);
  if (record instanceof Error) throw record;
  const count = record.moves.filter((node) => node.move instanceof Move).length;
  record.goto(record.length);
  return { count, sfen: record.sfen };
}

const jkfParsers = { kif: "parseKIF", kifu: "parseKIF", ki2: "parseKI2", ki2u: "parseKI2", csa: "parseCSA" };
function jkf(ext, text) {
  const player = jsonKifuFormat.JKFPlayer[jkfParsers[ext]](text);
  const count = player.getMaxTesuu();
  player.goto(count);
  return { count, sfen: player.shogi.toSFENString(count + 1) };
}

function replayed(read, ext, text, expectedSfen) {
  const { count, sfen } = read(ext, text);
  const expectedPlies = Number(expectedSfen.split(" ")[3]) - 1;
  if (count !== expectedPlies) return `${count} plies, not ${expectedPlies}`;
  return sfen === expectedSfen ? null : `ends in ${sfen}, not ${expectedSfen}`;
}

function problem(read, text, expectedSfen) {
  const game = read(text);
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

// Each reader with the formats it reads.
const readers = [
  ["shogiops", Object.keys(shogiops), (ext, text, sfen) => problem(shogiops[ext], text, sfen)],
  ["tsshogi", Object.keys(tsshogiImports), (ext, text, sfen) => replayed(tsshogi, ext, text, sfen)],
  ["json-kifu-format", Object.keys(jkfParsers), (ext, text, sfen) => replayed(jkf, ext, text, sfen)],
];

let passed = 0;
let failed = 0;
let declining = 0;
const games = readdirSync(dir).filter((f) => f.endsWith(".sfen"));
for (const sfenFile of games) {
  const base = sfenFile.slice(0, -".sfen".length);
  const expected = readFileSync(join(dir, sfenFile), "latin1").trim();
  if (readFileSync(join(dir, `${base}.ki2u`), "utf8").includes("不成")) declining++;
  for (const [name, exts, check] of readers) {
    for (const ext of exts) {
      const file = join(dir, `${base}.${ext}`);
      let why;
      try {
        why = check(ext, encodings[ext](readFileSync(file)), expected);
      } catch (e) {
        why = `not read: ${e.message}`;
      }
      if (why === null) {
        passed++;
      } else {
        failed++;
        console.log(`${file}: ${name}: ${why}`);
      }
    }
  }
}
if (games.length === 0) failed++;
if (declining === 0) {
  console.log("no game declines a promotion");
  failed++;
}
console.log(`${passed} passed, ${failed} failed; ${declining} of ${games.length} games decline a promotion`);
process.exit(failed === 0 ? 0 : 1);
