// Reads the matches' records (NAME.kif, NAME.kifu, NAME.csa) with tsshogi and json-kifu-format
// and compares what each finds with NAME.json: the names, the dates, the time control, each
// move's time and the end with its own time.
// Usage: node match_check.mjs DIR

import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import jsonKifuFormat from "json-kifu-format";
import { importCSA, importKIF, Move, RecordMetadataKey } from "tsshogi";

const dir = process.argv[2];
const decoders = {
  kif: new TextDecoder("shift_jis", { fatal: true }),
  kifu: new TextDecoder("utf-8", { fatal: true }),
  csa: new TextDecoder("utf-8", { fatal: true }),
};
const jkfEnds = { resign: "TORYO", timeout: "TIME_UP", interrupt: "CHUDAN" };
const shown = (value) => JSON.stringify(value);

// What a reader found, in the expectations' terms; the time control as the format words it.
function tsshogiRead(ext, text) {
  const record = (ext === "csa" ? importCSA : importKIF)(text);
  if (record instanceof Error) throw record;
  const meta = (key) => record.metadata.getStandardMetadata(key) ?? null;
  const nodes = record.moves.slice(1);
  const moves = nodes.filter((node) => node.move instanceof Move);
  const end = nodes[moves.length];
  return {
    sente: meta(RecordMetadataKey.BLACK_NAME),
    gote: meta(RecordMetadataKey.WHITE_NAME),
    start: meta(RecordMetadataKey.START_DATETIME),
    end: meta(RecordMetadataKey.END_DATETIME),
    timeLimit: meta(RecordMetadataKey.TIME_LIMIT),
    byoyomi: ext === "csa" ? undefined : meta(RecordMetadataKey.BYOYOMI),
    times: moves.map((node) => node.elapsedMs / 1000),
    endTime: end ? end.elapsedMs / 1000 : null,
    how: end ? end.move.type : null,
  };
}

function jkfRead(ext, text) {
  const kifu = jsonKifuFormat.JKFPlayer[ext === "csa" ? "parseCSA" : "parseKIF"](text).kifu;
  const header = (name) => kifu.header[name] ?? null;
  const seconds = (time) => (time ? (time.now.h ?? 0) * 3600 + time.now.m * 60 + time.now.s : null);
  const entries = kifu.moves.slice(1);
  const moves = entries.filter((m) => m.move);
  const end = entries[moves.length];
  const how = end ? Object.keys(jkfEnds).find((k) => jkfEnds[k] === end.special) : null;
  return {
    sente: header("先手"),
    gote: header("後手"),
    start: header("開始日時"),
    end: header("終了日時"),
    timeLimit: header("持ち時間"),
    byoyomi: ext === "csa" ? undefined : header("秒読み"),
    times: moves.map((m) => seconds(m.time)),
    endTime: end ? seconds(end.time) : null,
    how: how ?? (end ? end.special : null),
  };
}

function compare(want, got) {
  const problems = [];
  for (const [key, value] of Object.entries(want)) {
    if (value !== undefined && shown(got[key]) !== shown(value))
      problems.push(`${key} is ${shown(got[key])}, not ${shown(value)}`);
  }
  return problems;
}

let passed = 0;
let failed = 0;
const names = readdirSync(dir).filter((f) => f.endsWith(".json"));
for (const file of names) {
  const expect = JSON.parse(readFileSync(join(dir, file), "utf8"));
  const base = file.slice(0, -".json".length);
  for (const ext of ["kif", "kifu", "csa"]) {
    const want = {
      sente: expect.sente,
      gote: expect.gote,
      start: expect.start,
      end: expect.end,
      timeLimit: ext === "csa" ? expect.csaTimeLimit : expect.kifTimeLimit,
      byoyomi: ext === "csa" ? undefined : expect.kifByoyomi,
      times: expect.times,
      endTime: expect.endTime,
      how: expect.how,
    };
    const text = decoders[ext].decode(readFileSync(join(dir, `${base}.${ext}`)));
    for (const [reader, read] of [["tsshogi", tsshogiRead], ["json-kifu-format", jkfRead]]) {
      let problems;
      try {
        problems = compare(want, read(ext, text));
      } catch (e) {
        problems = [`not read: ${e.message}`];
      }
      if (problems.length === 0) {
        passed++;
      } else {
        failed++;
        console.log(`${base}.${ext}: ${reader}: ${problems.join("; ")}`);
      }
    }
  }
}
if (names.length === 0) failed++;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
