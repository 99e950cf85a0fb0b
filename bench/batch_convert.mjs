// The batch benchmark's other side: shogiops, in one node process, converts every KIF game in
// a folder to CSA in another, each move played on a board of its own, and writes each result
// as a file of its own, as REzo's -d run does; unlike REzo it makes nothing durable. It plays
// the moves without asking isLegal first (which tests the kings' safety too and takes some
// five times as long), so that REzo meets its fastest form.
// Usage: node batch_convert.mjs IN_DIR OUT_DIR

import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeCsaHeader, makeCsaMoveOrDrop } from "shogiops/notation/csa";
import { normalizedKifLines, parseKifHeader, parseKifMovesOrDrops } from "shogiops/notation/kif";

const [inDir, outDir] = process.argv.slice(2);
for (const name of readdirSync(inDir).filter((f) => f.endsWith(".kifu"))) {
  const text = readFileSync(join(inDir, name), "utf8");
  const pos = parseKifHeader(text).unwrap();
  const plies = normalizedKifLines(text)
    .filter((line) => /^\d+ /.test(line))
    .map((line) => line.replace(/^\d+ +/, ""));
  let csa = makeCsaHeader(pos) + "\n";
  for (const md of parseKifMovesOrDrops(plies)) {
    if (md === undefined) throw new Error(`${name}: a move not read`);
    csa += makeCsaMoveOrDrop(pos, md) + "\n";
    pos.play(md);
  }
  writeFileSync(join(outDir, name.replace(/\.kifu$/, ".csa")), csa);
}
