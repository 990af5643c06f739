// Figures of the web build in Debian's Chromium (headless, WebGL 2 through SwiftShader: a
// software GPU, so drawing is far slower than on any phone's GPU):
//   node bench/web/frame-times.mjs [--site build/web] [--seconds 4]
// For a phone (390 x 844, two device pixels per CSS pixel, touch) and a desktop (1280 x 720) it
// prints the time from navigation to the first frame, then, per scene, the page's own
// per-frame timings (window.checkers3d.stats(): the game's work, issuing the WebGL calls, the
// page's widgets, all on the main thread) and the time between animation frames, over the
// last frames of an idle stretch and over a move of White and the computer's reply. Also the
// sizes of the files a browser downloads, plain and gzipped. Needs `make web` and
// scripts/install-deps (puppeteer-core); the numbers are one run's.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const { DESKTOP, PHONE, dump, launchBrowser, openGame, serve, squaresOf, tapSquare, waitForDump } =
  await import(path.join(here, "../../tests/web/harness.mjs"));

const args = process.argv.slice(2);
const value = (name, fallback) => { const i = args.indexOf(name); return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback; };
const site = path.resolve(value("--site", path.join(here, "../../build/web")));
const seconds = Number(value("--seconds", "4"));
if (!fs.existsSync(path.join(site, "checkers3d.wasm"))) {
  console.error(`frame-times: ${site} holds no web build; run: make web`);
  process.exit(2);
}

console.log("files a browser downloads (bytes, gzip -9):");
for (const name of fs.readdirSync(site).sort()) {
  const bytes = fs.readFileSync(path.join(site, name));
  console.log(`  ${name.padEnd(22)} ${String(bytes.length).padStart(9)} ${String(zlib.gzipSync(bytes, { level: 9 }).length).padStart(9)}`);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const fmt = (s) => `median ${s.median.toFixed(2)}  p95 ${s.p95.toFixed(2)}  max ${s.max.toFixed(2)}`;
function report(label, st) {
  console.log(`  ${label} (${st.sampled} frames, buffer ${st.width} x ${st.height})`);
  console.log(`    game      ${fmt(st.gameMs)} ms`);
  console.log(`    render    ${fmt(st.renderMs)} ms`);
  console.log(`    widgets   ${fmt(st.uiMs)} ms`);
  console.log(`    interval  ${fmt(st.frameIntervalMs)} ms`);
}

// One step of a white man nearest Black, then waits for the computer's reply.
async function oneMove(page) {
  const d = await dump(page);
  const taken = new Set([...squaresOf(d, "WhitePawn"), ...squaresOf(d, "BlackPawn")]);
  for (const s of squaresOf(d, "WhitePawn").sort((a, b) => Number(b.split(",")[1]) - Number(a.split(",")[1]))) {
    const [c, r] = s.split(",").map(Number);
    for (const dc of [-1, 1]) {
      if (c + dc < 0 || c + dc > 7 || r + 1 > 7 || taken.has(`${c + dc},${r + 1}`)) continue;
      const blackBefore = squaresOf(d, "BlackPawn").join(" ");
      await tapSquare(page, c, r);
      await waitForDump(page, "move markers", (m) => squaresOf(m, "Quad").includes(`${c + dc},${r + 1}`));
      await tapSquare(page, c + dc, r + 1);
      await waitForDump(page, "the computer's reply", (m) => squaresOf(m, "BlackPawn").join(" ") !== blackBefore);
      return;
    }
  }
  throw new Error("no white man can step");
}

const server = await serve(site);
const browser = await launchBrowser();
try {
  for (const [name, viewport] of [["phone 390 x 844", PHONE], ["desktop 1280 x 720", DESKTOP]]) {
    console.log(`\n${name}:`);
    for (const scene of ["MainManu", "AI"]) {
      const context = await browser.createBrowserContext();
      const page = await openGame(context, server.url, { scene, viewport });
      const first = await page.evaluate(() => window.checkers3d.firstFrameMs);
      console.log(`  ${scene}: first frame ${first.toFixed(0)} ms after navigation`);
      await pause(seconds * 1000);
      report(`${scene}, idle`, await page.evaluate(() => window.checkers3d.stats()));
      if (scene === "AI") {
        await oneMove(page);
        await pause(300);
        report("AI, the last frames up to and over a move and the computer's reply", await page.evaluate(() => window.checkers3d.stats()));
      }
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.stop();
}
