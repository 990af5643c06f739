// What every browser test needs: the web build served on a loopback port, Debian's Chromium
// driven by puppeteer-core (WebGL 2 through SwiftShader, no GPU or display needed), pages at a
// phone's size with touch, and the game read through `window.checkers3d`.
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const DESKTOP = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

// Long enough for a loaded machine; a test waits for what it needs, never for a time.
export const WAIT_MS = 90_000;

// Starts tests/web/serve.mjs on a free loopback port; resolves to { url, stop }.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(here, "serve.mjs"), "--root", site, "--port", "0"],
                        { stdio: ["ignore", "pipe", "inherit"] });
    let buffered = "";
    const fail = (why) => { child.kill("SIGTERM"); reject(new Error(why)); };
    const timer = setTimeout(() => fail("the test web server did not start"), 20_000);
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`the test web server ended (${code})`)); });
    child.stdout.on("data", (chunk) => {
      buffered += chunk;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(buffered);
      if (!m) return;
      clearTimeout(timer);
      child.removeAllListeners("exit");
      resolve({ url: m[1], stop: () => process.kill(child.pid, "SIGTERM") });
    });
  });
}

export async function launchBrowser() {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--no-first-run", "--no-default-browser-check", "--mute-audio",
                "--autoplay-policy=no-user-gesture-required"];
  // Chromium's sandbox cannot run as root; anyone else keeps it.
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  // Loaded here, so that listing the cases needs no installed packages.
  const { default: puppeteer } = await import("puppeteer-core");
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
    protocolTimeout: WAIT_MS * 2,
  });
}

// A page of the game: `scene` names the start scene (index.html?scene=…), or the game's own
// when empty. Console errors and page errors are collected in page.problems.
export async function openGame(context, url, { scene = "", viewport = PHONE } = {}) {
  const page = await context.newPage();
  page.problems = [];
  page.on("console", (m) => { if (m.type() === "error") page.problems.push("console: " + m.text()); });
  page.on("pageerror", (e) => page.problems.push("page: " + e.message));
  await page.setViewport(viewport);
  await page.goto(url + (scene ? "?scene=" + encodeURIComponent(scene) : ""), { waitUntil: "load" });
  await waitForFirstFrame(page);
  return page;
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.checkers3d && window.checkers3d.firstFrameMs !== null,
                             { timeout: WAIT_MS, polling: 50 });
}

export function dump(page, tag = "") {
  return page.evaluate((t) => window.checkers3d.dump(t), tag);
}

// Polls dumps until `test(dump, log)` is true; `log` holds every line since the call began.
// Returns the dump that passed. Fails with `what` and the last dump's scene and log.
export async function waitForDump(page, what, test, tag = "") {
  const log = [];
  const deadline = Date.now() + WAIT_MS;
  let last = null;
  while (Date.now() < deadline) {
    last = await dump(page, tag);
    log.push(...last.log);
    if (test(last, log)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}; scene ${last && last.scene}, log: ` +
                  JSON.stringify(log.slice(-12)));
}

// Where a world point shows on the page (CSS pixels), failing when it is not in view.
export async function pagePoint(page, [x, y, z]) {
  const p = await page.evaluate((a, b, c) => window.checkers3d.pagePoint(a, b, c), x, y, z);
  const vp = page.viewport();
  if (!p || p[0] < 0 || p[1] < 0 || p[0] > vp.width || p[1] > vp.height)
    throw new Error(`world point (${x}, ${y}, ${z}) is not on the page: ${JSON.stringify(p)}`);
  return p;
}

// A finger's tap on a board square (its centre, a little above the board).
export async function tapSquare(page, column, row) {
  const [x, y] = await pagePoint(page, [column, 0.3, row]);
  await page.touchscreen.tap(x, y);
}

// Squares of the dump's objects of `tag` that are shown, as "c,r" texts.
export function squaresOf(d, tag) {
  return d.objects.filter((o) => o.tag === tag && o.active)
                  .map((o) => `${Math.round(o.position[0])},${Math.round(o.position[2])}`).sort();
}

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// The next animation frame of the page: the game has run a frame after whatever came before.
export function nextFrame(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Two fingers spreading apart (or closing, with a negative spread) about a point of the page,
// in `steps` moves, one animation frame apart, as a person's pinch arrives.
export async function pinch(page, [cx, cy], startGap, spread, steps = 8) {
  const client = await page.createCDPSession();
  const fingers = (gap) => [{ x: cx - gap / 2, y: cy, id: 1 }, { x: cx + gap / 2, y: cy, id: 2 }];
  await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(startGap) });
  await nextFrame(page);
  for (let i = 1; i <= steps; ++i) {
    await client.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(startGap + (spread * i) / steps) });
    await nextFrame(page);
  }
  await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await nextFrame(page);
  await client.detach();
}

// The page element that draws the widget of scene object `name` (web/page: data-name), once it
// stands still (menus slide their panels in) and a tap would reach it.
export async function widgetBox(page, name) {
  const selector = `#c3d-ui [data-name="${name}"]`;
  const deadline = Date.now() + WAIT_MS;
  let last = null;
  while (Date.now() < deadline) {
    const handle = await page.waitForSelector(selector, { visible: true, timeout: WAIT_MS });
    const box = await handle.boundingBox();
    const same = box && last && ["x", "y", "width", "height"].every((k) => Math.abs(box[k] - last[k]) < 0.5);
    const entry = widgetIn(await dump(page), name);
    if (same && entry && entry.pressable) return box;
    last = box;
    await nextFrame(page);
    await nextFrame(page);
  }
  throw new Error(`the widget ${name} never stood still where a tap reaches it`);
}

// A finger's tap on a widget, at `across` of its width (the middle by default).
export async function tapWidget(page, name, across = 0.5) {
  const box = await widgetBox(page, name);
  await page.touchscreen.tap(box.x + box.width * across, box.y + box.height / 2);
}

// The dump's entry for the widget of object `name`, or undefined when it is not shown.
export function widgetIn(d, name) {
  return (d.widgets || []).find((w) => w.name === name);
}

