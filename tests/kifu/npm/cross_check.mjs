// Reads every export of the generated games with independent record libraries: shogiops (a
// rules and notation library: every ply must also be legal under standard rules), tsshogi
// (under ShogiHome) and json-kifu-format (under Kifu for JS). Each must read the game whole and
// end in the position of our SFEN export. Some games must decline a promotion, which the KIF
// readers once stopped at. CSA records with names, header lines, comments, times and an end
// must read as the record that wrote them held them (tsshogi and json-kifu-format), and games
// from handicap starts, in the KIF family, CSA and USI, must end where our SFEN says.
// Usage: node cross_check.mjs DIR

import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import jsonKifuFormat from "json-kifu-format";
import { normalizedCsaLines, parseCsaHeader, parseCsaMoveOrDrop } from "shogiops/notation/csa";
import { normalizedKifLines, parseKifHeader, parseKifMovesOrDrops } from "shogiops/notation/kif";
import { initialSfen, makeSfen, parseSfen } from "shogiops/sfen";
import { parseUsi } from "shogiops/util";
import {
  importCSA,
  importKI2,
  importKIF,
  Move,
  RecordMetadataKey,
  SpecialMoveType,
} from "tsshogi";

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
const games = readdirSync(dir).filter((f) => f.startsWith("game_") && f.endsWith(".sfen"));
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
// The ends the annotated records are given: CSA's word and tsshogi's type.
const csaEnds = {
  toryo: ["TORYO", SpecialMoveType.RESIGN],
  chudan: ["CHUDAN", SpecialMoveType.INTERRUPT],
  sennichite: ["SENNICHITE", SpecialMoveType.REPETITION_DRAW],
  jishogi: ["JISHOGI", SpecialMoveType.IMPASS],
  time_up: ["TIME_UP", SpecialMoveType.TIMEOUT],
  illegal_move: ["ILLEGAL_MOVE", SpecialMoveType.FOUL_LOSE],
  kachi: ["KACHI", SpecialMoveType.ENTERING_OF_KING],
  tsumi: ["TSUMI", SpecialMoveType.MATE],
  fuzumi: ["FUZUMI", SpecialMoveType.NO_MATE],
};
// CSA's header keys as each library names them.
const tsshogiKeys = {
  "N+": RecordMetadataKey.BLACK_NAME,
  "N-": RecordMetadataKey.WHITE_NAME,
  $EVENT: RecordMetadataKey.TITLE,
  $SITE: RecordMetadataKey.PLACE,
  $START_TIME: RecordMetadataKey.START_DATETIME,
  $END_TIME: RecordMetadataKey.END_DATETIME,
  $TIME_LIMIT: RecordMetadataKey.TIME_LIMIT,
  $OPENING: RecordMetadataKey.STRATEGY,
};
const jkfKeys = {
  "N+": "先手",
  "N-": "後手",
  $EVENT: "棋戦",
  $SITE: "場所",
  $START_TIME: "開始日時",
  $END_TIME: "終了日時",
  $TIME_LIMIT: "持ち時間",
  $OPENING: "OPENING",
};
const shown = (value) => JSON.stringify(value);

// tsshogi: nodes[0] is the start, then one node per move, then the end; a node's comment is its
// lines, each with its line end, and its time is in milliseconds.
function tsshogiRecord(text, expect) {
  const record = importCSA(text);
  if (record instanceof Error) return `not read: ${record.message}`;
  for (const [name, value] of Object.entries(expect.header)) {
    const got = record.metadata.getStandardMetadata(tsshogiKeys[name]);
    if (got !== value) return `${name} is ${shown(got)}, not ${shown(value)}`;
  }
  const nodes = record.moves;
  const count = expect.times.length;
  for (let i = 0; i <= count; i++) {
    const want = (expect.comments[i] || []).map((line) => `${line}\n`).join("");
    if (nodes[i].comment !== want) return `comment ${i} is ${shown(nodes[i].comment)}, not ${shown(want)}`;
    if (i > 0 && nodes[i].elapsedMs !== expect.times[i - 1] * 1000)
      return `move ${i} took ${nodes[i].elapsedMs} ms, not ${expect.times[i - 1]} s`;
  }
  const end = nodes[count + 1];
  if (!end || end.move instanceof Move || end.move.type !== csaEnds[expect.end][1])
    return `the end is ${shown(end && end.move)}, not ${expect.end}`;
  return null;
}

// json-kifu-format: moves[0] holds the comments before the first move, then one entry per move
// with its comments (as written after the "'", the "*" of a move's comment included) and its
// time in minutes and seconds, then the end.
function jkfRecord(text, expect) {
  const kifu = jsonKifuFormat.JKFPlayer.parseCSA(text).kifu;
  for (const [name, value] of Object.entries(expect.header)) {
    if (kifu.header[jkfKeys[name]] !== value)
      return `${name} is ${shown(kifu.header[jkfKeys[name]])}, not ${shown(value)}`;
  }
  const count = expect.times.length;
  for (let i = 0; i <= count; i++) {
    const want = expect.comments[i] || [];
    const got = (kifu.moves[i].comments || []).map((line) => line.replace(/^\*/, ""));
    if (shown(got) !== shown(want)) return `comment ${i} is ${shown(got)}, not ${shown(want)}`;
    if (i === 0) continue;
    const time = kifu.moves[i].time;
    const seconds = time ? time.now.m * 60 + time.now.s : -1;
    if (seconds !== expect.times[i - 1]) return `move ${i} took ${seconds} s, not ${expect.times[i - 1]} s`;
  }
  const end = kifu.moves[count + 1];
  if (!end || end.special !== csaEnds[expect.end][0])
    return `the end is ${shown(end && end.special)}, not ${expect.end}`;
  return null;
}

// A game from a handicap start in USI, played by shogiops from the SFEN it starts from.
function shogiopsFromSfen(text, expectedSfen) {
  const words = text.trim().split(/\s+/);
  if (words[0] !== "position" || words[1] !== "sfen" || words[6] !== "moves")
    return "not a position sfen ... moves line";
  const pos = parseSfen("standard", words.slice(2, 6).join(" ")).unwrap();
  const plies = words.slice(7);
  for (let i = 0; i < plies.length; i++) {
    const md = parseUsi(plies[i]);
    if (md === undefined) return `ply ${i + 1} does not parse`;
    if (!pos.isLegal(md)) return `ply ${i + 1} is not legal`;
    pos.play(md);
  }
  const sfen = makeSfen(pos);
  return sfen === expectedSfen ? null : `ends in ${sfen}, not ${expectedSfen}`;
}

const checks = [];
for (const file of readdirSync(dir).filter((f) => f.endsWith(".rec.csa"))) {
  const text = utf8(readFileSync(join(dir, file)));
  const expect = JSON.parse(readFileSync(join(dir, file.replace(/\.csa$/, ".json")), "utf8"));
  checks.push([file, "tsshogi", () => tsshogiRecord(text, expect)]);
  checks.push([file, "json-kifu-format", () => jkfRecord(text, expect)]);
}
let handicaps = 0;
for (const file of readdirSync(dir).filter((f) => /^hand_.*\.sfen$/.test(f))) {
  handicaps++;
  const base = join(dir, file.slice(0, -".sfen".length));
  const expected = readFileSync(join(dir, file), "latin1").trim();
  // KIF and KI2 name the handicap by 手合割, CSA by PI's removals.
  for (const ext of ["kif", "kifu", "ki2", "ki2u", "csa"]) {
    const text = encodings[ext](readFileSync(`${base}.${ext}`));
    checks.push([`${base}.${ext}`, "tsshogi", () => replayed(tsshogi, ext, text, expected)]);
    checks.push([`${base}.${ext}`, "json-kifu-format", () => replayed(jkf, ext, text, expected)]);
  }
  const usiText = utf8(readFileSync(`${base}.usi`));
  checks.push([`${base}.usi`, "shogiops", () => shogiopsFromSfen(usiText, expected)]);
}
for (const [file, name, check] of checks) {
  let why;
  try {
    why = check();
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
if (handicaps === 0) {
  console.log("no game from a handicap start");
  failed++;
}

if (games.length === 0) failed++;
if (declining === 0) {
  console.log("no game declines a promotion");
  failed++;
}
console.log(`${passed} passed, ${failed} failed; ${declining} of ${games.length} games decline a promotion`);
process.exit(failed === 0 ? 0 : 1);
