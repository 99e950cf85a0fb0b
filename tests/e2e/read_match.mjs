// Reads the KIF the end-to-end match saved with tsshogi and checks what a match leaves in its
// record: the players' names, a start date, the byoyomi, each move's time (the test thought two
// seconds before the second move and three before the third) and Gote's resignation.
// Usage: node read_match.mjs FILE.kif

import { readFileSync } from "node:fs";
import { importKIF, RecordMetadataKey, SpecialMoveType } from "tsshogi";

const text = new TextDecoder("shift_jis", { fatal: true }).decode(readFileSync(process.argv[2]));
const record = importKIF(text);
if (record instanceof Error) throw record;
const problems = [];
const expect = (what, found, ok) => {
  if (!ok) problems.push(`${what}: ${JSON.stringify(found)}`);
};
const meta = (key) => record.metadata.getStandardMetadata(key);
expect("先手", meta(RecordMetadataKey.BLACK_NAME), meta(RecordMetadataKey.BLACK_NAME) === "Habu");
expect("後手", meta(RecordMetadataKey.WHITE_NAME), meta(RecordMetadataKey.WHITE_NAME) === "Fujii");
const start = meta(RecordMetadataKey.START_DATETIME);
expect("開始日時", start, /^\d{4}\/\d\d\/\d\d \d\d:\d\d:\d\d$/.test(start ?? ""));
expect("持ち時間", meta(RecordMetadataKey.TIME_LIMIT), meta(RecordMetadataKey.TIME_LIMIT) === "1分");
expect("秒読み", meta(RecordMetadataKey.BYOYOMI), meta(RecordMetadataKey.BYOYOMI) === "10秒");
// The route from the start: the start node, the three moves, then the end.
const nodes = record.moves;
const seconds = nodes.slice(1, 4).map((node) => node.elapsedMs / 1000);
expect("moves", nodes.length, nodes.length === 5);
// The first move waits for the screenshot that checks the clocks, which a loaded machine can
// take a second or more over.
expect("times in seconds", seconds,
  seconds.length === 3 && seconds[0] <= 2 && seconds[1] >= 2 && seconds[1] <= 4 &&
  seconds[2] >= 3 && seconds[2] <= 5);
const end = nodes[nodes.length - 1]?.move;
expect("end", end, end?.type === SpecialMoveType.RESIGN);
if (problems.length > 0) {
  console.error(`read_match: ${problems.join("; ")}`);
  process.exit(1);
}
