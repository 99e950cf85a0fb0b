// Reads the records that hold all the KIF family keeps besides the moves (header lines,
// comments, times, an end, variations) with tsshogi and json-kifu-format, and compares what each
// finds with what the writer put there (rich_N.kif.json, rich_N.ki2.json).
// Usage: node rich_check.mjs DIR

import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import jsonKifuFormat from "json-kifu-format";
import { importKI2, importKIF, kakinokiToMetadataKey, Move } from "tsshogi";

const dir = process.argv[2];
const shiftJis = (bytes) => new TextDecoder("shift_jis", { fatal: true }).decode(bytes);
const utf8 = (bytes) => new TextDecoder("utf-8", { fatal: true }).decode(bytes);

// The ends by the names the writer's expectations give them.
const tsshogiEnds = {
  Toryo: "resign", Chudan: "interrupt", Sennichite: "repetitionDraw", Jishogi: "impass",
  KireMake: "timeout", HansokuKachi: "foulWin", HansokuMake: "foulLose", Tsumi: "mate",
  Fuzumi: "noMate",
};
const jkfEnds = {
  Toryo: "TORYO", Chudan: "CHUDAN", Sennichite: "SENNICHITE", Jishogi: "JISHOGI",
  KireMake: "TIME_UP", HansokuKachi: "ILLEGAL_ACTION", HansokuMake: "ILLEGAL_MOVE", Tsumi: "TSUMI",
  Fuzumi: "FUZUMI",
};

// A line as the expectations give it, from each library's tree.
function newLine(ply) {
  return { ply, usi: [], times: [], comments: {}, end: null };
}

// tsshogi ends each comment line with a line end.
const commentLines = (comment) => comment.replace(/\n$/, "").split("\n");

function tsshogiRead(ext, text) {
  const record = (ext.startsWith("kif") ? importKIF : importKI2)(text);
  if (record instanceof Error) throw record;
  const header = (name) => {
    const key = kakinokiToMetadataKey(name);
    return key ? record.metadata.getStandardMetadata(key) : record.metadata.getCustomMetadata(name);
  };
  const lines = [];
  const visit = (first) => {
    const line = newLine(first.ply);
    lines.push(line);
    for (let node = first; node; node = node.next) {
      if (!(node.move instanceof Move)) {
        const type = node.move.type;
        line.end = Object.keys(tsshogiEnds).find((k) => tsshogiEnds[k] === type) ?? type;
        break;
      }
      line.usi.push(node.move.usi);
      line.times.push(Math.floor(node.elapsedMs / 1000));
      if (node.comment) line.comments[line.usi.length] = commentLines(node.comment);
      if (node.isFirstBranch) for (let b = node.branch; b; b = b.branch) visit(b);
    }
    return line;
  };
  const main = visit(record.first.next);
  if (record.first.comment) main.comments[0] = commentLines(record.first.comment);
  return { header, lines };
}

const letters = { OU: "K", HI: "R", KA: "B", KI: "G", GI: "S", KE: "N", KY: "L", FU: "P" };
const square = (p) => `${p.x}${"abcdefghi"[p.y - 1]}`;
function jkfUsi(m) {
  if (!m.from) return `${letters[m.piece]}*${square(m.to)}`;
  return square(m.from) + square(m.to) + (m.promote ? "+" : "");
}

function jkfRead(ext, text) {
  const player = jsonKifuFormat.JKFPlayer[ext.startsWith("kif") ? "parseKIF" : "parseKI2"](text);
  const kifu = player.kifu;
  const lines = [];
  // `moves` from the entry of the line's first move; the main line's first entry is the start.
  const visit = (moves, ply, from) => {
    const line = newLine(ply);
    lines.push(line);
    for (let i = from; i < moves.length; i++) {
      const m = moves[i];
      if (m.special) {
        // A foul is signed with the side that made it: + Sente, - Gote.
        const special = m.special.replace(/^[+-]/, "");
        line.end = Object.keys(jkfEnds).find((k) => jkfEnds[k] === special) ?? m.special;
        if (special !== m.special) line.foul = m.special[0];
        break;
      }
      if (!m.move) continue;
      line.usi.push(jkfUsi(m.move));
      line.times.push(m.time ? m.time.now.m * 60 + m.time.now.s + 3600 * (m.time.now.h ?? 0) : 0);
      if (m.comments) line.comments[line.usi.length] = m.comments;
      for (const fork of m.forks ?? []) visit(fork, ply + line.usi.length - 1, 0);
    }
    return line;
  };
  const main = visit(kifu.moves, 1, 1);
  if (kifu.moves[0].comments) main.comments[0] = kifu.moves[0].comments;
  return { header: (name) => kifu.header[name], lines };
}

// What differs between the expected lines and those read; null when nothing does.
function compare(expected, read, times) {
  for (const [name, value] of expected.header) {
    if (read.header(name) !== value) return `header ${name}: ${read.header(name)}, not ${value}`;
  }
  const key = (l) => `${l.ply}:${l.usi.join(" ")}`;
  const found = new Map(read.lines.map((l) => [key(l), l]));
  if (read.lines.length !== expected.lines.length)
    return `${read.lines.length} lines, not ${expected.lines.length}`;
  for (const want of expected.lines) {
    const got = found.get(key(want));
    if (!got) return `no line ${key(want)}; found ${[...found.keys()].join(" | ")}`;
    if (times && want.times && got.times.join() !== want.times.join())
      return `line ${key(want)}: times ${got.times}, not ${want.times}`;
    if (JSON.stringify(got.comments) !== JSON.stringify(want.comments))
      return `line ${key(want)}: comments ${JSON.stringify(got.comments)}, not ${JSON.stringify(want.comments)}`;
    if ((got.end ?? null) !== want.end) return `line ${key(want)}: end ${got.end}, not ${want.end}`;
    // 反則勝ち: the side to move wins by the other's foul; 反則負け: it lost by its own.
    const foul = { HansokuKachi: want.toMove === "+" ? "-" : "+", HansokuMake: want.toMove }[want.end];
    if (got.foul && got.foul !== foul) return `line ${key(want)}: the foul is ${got.foul}'s, not ${foul}'s`;
  }
  return null;
}

const readers = [
  ["tsshogi", tsshogiRead],
  ["json-kifu-format", jkfRead],
];
const encodings = { kif: shiftJis, kifu: utf8, ki2: shiftJis, ki2u: utf8 };
let passed = 0;
let failed = 0;
const games = readdirSync(dir).filter((f) => /^rich_\d+\.kif$/.test(f));
for (const game of games) {
  const base = game.slice(0, -".kif".length);
  for (const ext of Object.keys(encodings)) {
    const family = ext.startsWith("kif") ? "kif" : "ki2";
    const expected = JSON.parse(readFileSync(join(dir, `${base}.${family}.json`), "utf8"));
    const file = join(dir, `${base}.${ext}`);
    for (const [name, read] of readers) {
      let why;
      try {
        why = compare(expected, read(ext, encodings[ext](readFileSync(file))), family === "kif");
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
console.log(`rich records: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
