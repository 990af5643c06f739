// Runs browser tests of the web build (cases.mjs) in Debian's Chromium:
//   node tests/web/browser-test.mjs --site build/web [--case NAME]... [--screenshots DIR]
//   node tests/web/browser-test.mjs --list
// Each case runs in a fresh browser context against a web server on a free loopback port,
// which is stopped by its pid afterwards. Exit 0: every case passed; 1: one failed;
// 77: the site is not built (make web), so nothing could run.
import fs from "node:fs";
import path from "node:path";
import { cases } from "./cases.mjs";
import { launchBrowser, serve } from "./harness.mjs";

const args = process.argv.slice(2);
if (args.includes("--list")) {
  console.log(Object.keys(cases).join("\n"));
  process.exit(0);
}
const values = (name) => args.flatMap((a, i) => (a === name && i + 1 < args.length ? [args[i + 1]] : []));
const site = path.resolve(values("--site")[0] || "build/web");
const shotDir = values("--screenshots")[0];
const chosen = values("--case");
for (const name of chosen) {
  if (!(name in cases)) {
    console.error(`browser-test: no case "${name}" (--list shows them)`);
    process.exit(2);
  }
}
if (!fs.existsSync(path.join(site, "checkers3d.wasm"))) {
  console.error(`browser-test: ${site} holds no web build; run: make web`);
  process.exit(77);
}

const server = await serve(site);
const browser = await launchBrowser();
let failed = 0;
try {
  for (const name of chosen.length ? chosen : Object.keys(cases)) {
    const context = await browser.createBrowserContext();
    const shots = async (page, file) => {
      if (!shotDir) return;
      fs.mkdirSync(shotDir, { recursive: true });
      await page.screenshot({ path: path.join(shotDir, file + ".png") });
    };
    const started = Date.now();
    try {
      await cases[name]({ context, url: server.url, shots });
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${name}: ${e && e.stack ? e.stack : e}`);
    } finally {
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.stop();
}
process.exit(failed ? 1 : 0);
