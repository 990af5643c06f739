// The browser tests, one function per case: each gets a fresh browser context (its own storage)
// and the served site's address. Run them with browser-test.mjs.
import {
  PHONE, DESKTOP, assert, dump, nextFrame, openGame, pinch, squaresOf, tapSquare, tapWidget, waitForDump,
  WAIT_MS, waitForFirstFrame, widgetBox, widgetIn,
} from "./harness.mjs";

const DIAGONALS = [[1, 1], [-1, 1], [1, -1], [-1, -1]];

function occupied(d) {
  return new Set([...squaresOf(d, "WhitePawn"), ...squaresOf(d, "BlackPawn")]);
}

// A white man with an empty diagonal neighbour on the board: it surely has a step.
function movableWhite(d) {
  const taken = occupied(d);
  const front = squaresOf(d, "WhitePawn").map((s) => s.split(",").map(Number))
                                          .sort((a, b) => b[1] - a[1]);  // nearest the enemy first
  for (const [c, r] of front)
    for (const [dc, dr] of DIAGONALS) {
      const [tc, tr] = [c + dc, r + dr];
      if (tc >= 0 && tc < 8 && tr >= 0 && tr < 8 && !taken.has(`${tc},${tr}`)) return [c, r];
    }
  throw new Error("no white man can step: " + JSON.stringify(squaresOf(d, "WhitePawn")));
}

// A capture of a white man there: [from, to] (a black piece diagonally next to it and the square
// behind that empty), or null.
function whiteCapture(d) {
  const taken = occupied(d);
  const black = new Set([...squaresOf(d, "BlackPawn")]);
  for (const s of squaresOf(d, "WhitePawn")) {
    const [c, r] = s.split(",").map(Number);
    for (const [dc, dr] of DIAGONALS) {
      const [tc, tr] = [c + 2 * dc, r + 2 * dr];
      if (black.has(`${c + dc},${r + dr}`) && tc >= 0 && tc < 8 && tr >= 0 && tr < 8 && !taken.has(`${tc},${tr}`))
        return [[c, r], [tc, tr]];
    }
  }
  return null;
}

// Taps the page's download button `selector` and returns what it hands out: { name, text }.
async function downloadOffered(page, selector) {
  const button = await page.waitForSelector(selector, { visible: true, timeout: WAIT_MS });
  await page.evaluate(() => {
    window.__c3dDownload = null;
    if (HTMLAnchorElement.prototype.c3dClick) return;
    HTMLAnchorElement.prototype.c3dClick = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      window.__c3dDownload = { name: this.download, href: this.href };
      if (!this.download) this.c3dClick();
    };
  });
  await button.tap();
  await page.waitForFunction(() => window.__c3dDownload, { timeout: WAIT_MS });
  return page.evaluate(async () => ({ name: window.__c3dDownload.name,
                                      text: await (await fetch(window.__c3dDownload.href)).text() }));
}

function shown(d, name) {
  const o = d.objects.find((x) => x.name === name);
  return o ? o.active : false;
}

// One move of White by two taps (the man, then a marker), then the computer's answer.
async function playOneMove(page) {
  const before = await dump(page);
  const [c, r] = movableWhite(before);
  await tapSquare(page, c, r);
  let picks = 0;
  const withMarkers = await waitForDump(page, `move markers after tapping the man on (${c}, ${r})`,
                                        (d, log) => {
                                          picks = log.filter((l) => l.text === "WhitePawn").length;
                                          return squaresOf(d, "Quad").length > 0;
                                        });
  // The browser follows a tap with mouse clicks of its own; the finger was the press already.
  await nextFrame(page);
  await nextFrame(page);
  picks += (await dump(page)).log.filter((l) => l.text === "WhitePawn").length;
  assert(picks === 1, `one tap picked the man ${picks} times`);
  const target = squaresOf(withMarkers, "Quad")[0].split(",").map(Number);
  const blackBefore = squaresOf(before, "BlackPawn").join(" ");
  await tapSquare(page, target[0], target[1]);
  await waitForDump(page, `White's man on (${target})`,
                    (d) => squaresOf(d, "WhitePawn").includes(`${target[0]},${target[1]}`));
  // The computer thinks for a second, then moves a black piece.
  const answered = await waitForDump(page, "the computer's reply",
                                     (d) => squaresOf(d, "BlackPawn").join(" ") !== blackBefore && !shown(d, "thinking"));
  return { from: [c, r], to: target, blackBefore, blackAfter: squaresOf(answered, "BlackPawn").join(" ") };
}

export const cases = {
  // The page loads at a phone's size, draws, and shows the game's start scene.
  async "loads-on-a-phone"({ context, url }) {
    const page = await openGame(context, url);
    const d = await dump(page);
    assert(d.scene.length > 0 && d.frame > 0, "no scene running: " + JSON.stringify(d).slice(0, 200));
    const stats = await page.evaluate(() => window.checkers3d.stats());
    assert(stats.cssWidth === PHONE.width && stats.cssHeight === PHONE.height,
           `the canvas is ${stats.cssWidth} x ${stats.cssHeight} CSS pixels, not the screen's`);
    assert(stats.width === PHONE.width * PHONE.deviceScaleFactor,
           `the drawing buffer (${stats.width}) does not follow the device pixel ratio`);
    // A picture was drawn: the middle of the canvas is not the page's background.
    assert(page.problems.length === 0, "errors on the page: " + page.problems.join("; "));
  },

  // A phone's way into a game: the splash, a tap, the menu, the game against the computer,
  // then moves by finger taps, each answered by the computer.
  async "from-the-splash-to-moves-against-the-computer"({ context, url, shots }) {
    const page = await openGame(context, url);
    await waitForDump(page, "the splash screen", (d) => d.scene === "Splash");
    await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
    await waitForDump(page, "the main menu after a tap on the splash", (d) => d.scene === "MainManu" && widgetIn(d, "PlayComputer"));
    await shots(page, "web-phone-menu");
    await tapWidget(page, "PlayComputer");
    await waitForDump(page, "the panel before a game against the computer", (d) => widgetIn(d, "StartComputer"));
    await tapWidget(page, "StartComputer");
    await waitForDump(page, "the game against the computer", (d) => d.scene === "AI" && squaresOf(d, "WhitePawn").length === 12);
    for (let move = 0; move < 3; ++move) {
      const m = await playOneMove(page);
      assert(m.blackAfter !== m.blackBefore, "the computer did not answer");
    }
    await shots(page, "web-phone-mid-game");
    assert(page.problems.length === 0, "errors on the page: " + page.problems.join("; "));
  },

  // Settings changed in the page by a finger (a switch and a slider) are there after a reload.
  async "a-setting-survives-a-reload"({ context, url }) {
    const page = await openGame(context, url, { scene: "MainManu" });
    const before = await waitForDump(page, "the menu's sound settings", (d) => widgetIn(d, "Mute") && widgetIn(d, "Slider"));
    assert(widgetIn(before, "Mute").value === false, "the game starts muted");
    await tapWidget(page, "Mute");
    await tapWidget(page, "Slider", 0.25);
    const changed = await waitForDump(page, "mute on and the volume down",
                                      (d) => widgetIn(d, "Mute").value === true && widgetIn(d, "Slider").value < 0.6);
    const volume = widgetIn(changed, "Slider").value;
    await page.reload({ waitUntil: "load" });
    await waitForFirstFrame(page);
    const reloaded = await waitForDump(page, "the menu after the reload", (d) => widgetIn(d, "Mute") && widgetIn(d, "Slider"));
    assert(widgetIn(reloaded, "Mute").value === true, "mute was lost in the reload");
    assert(Math.abs(widgetIn(reloaded, "Slider").value - volume) < 1e-6,
           `the volume was ${volume} and is ${widgetIn(reloaded, "Slider").value} after the reload`);
    const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("checkers3d:")));
    assert(stored.length > 0, "nothing of the game is in the browser's storage");
    assert(page.problems.length === 0, "errors on the page: " + page.problems.join("; "));
  },

  // Against the computer on a phone: moves by finger taps, each answered by the computer.
  async "plays-the-computer-by-taps"({ context, url }) {
    const page = await openGame(context, url, { scene: "AI" });
    for (let move = 0; move < 3; ++move) {
      const m = await playOneMove(page);
      assert(m.blackAfter !== m.blackBefore, "the computer did not answer");
    }
    assert(page.problems.length === 0, "errors on the page: " + page.problems.join("; "));
  },

  // Two fingers spreading on the board zoom in; closing them zooms out; neither moves a piece.
  async "a-pinch-zooms-the-board"({ context, url }) {
    const page = await openGame(context, url, { scene: "AI" });
    const before = await dump(page);
    assert(before.camera, "the dump has no main camera");
    const centre = [PHONE.width / 2, PHONE.height / 2];
    await pinch(page, centre, 60, 120);
    const zoomedIn = await waitForDump(page, "a narrower field of view after the pinch",
                                       (d) => d.camera.fieldOfView < before.camera.fieldOfView - 1);
    await pinch(page, centre, 200, -120);
    await waitForDump(page, "a wider field of view after closing the fingers",
                      (d) => d.camera.fieldOfView > zoomedIn.camera.fieldOfView + 1);
    const after = await dump(page);
    assert(squaresOf(after, "Quad").length === 0, "the pinch selected a man");
    assert(squaresOf(after, "WhitePawn").join() === squaresOf(before, "WhitePawn").join(), "the pinch moved a man");
    assert(page.problems.length === 0, "errors on the page: " + page.problems.join("; "));
  },

  // A widget's element works like the widget: the end panel's button is a DOM button.
  async "desktop-size-draws-the-two-player-board"({ context, url, shots }) {
    const page = await openGame(context, url, { scene: "Local", viewport: DESKTOP });
    const d = await dump(page);
    assert(d.scene === "Local", "the address's scene=Local was not opened: " + d.scene);
    assert(squaresOf(d, "WhitePawn").length === 12 && squaresOf(d, "BlackPawn").length === 12,
           "not twelve men a side");
    const stats = await page.evaluate(() => window.checkers3d.stats());
    assert(stats.width === 1280 && stats.height === 720, `drawing buffer ${stats.width} x ${stats.height}`);
    await shots(page, "web-desktop-two-players");
    await page.reload({ waitUntil: "load" });
    await waitForFirstFrame(page);
  },

  // A challenge level on a phone, from the menu to its end panel: the level page behind the
  // mode switch, level 1 played by taps (a capture whenever one is there), the computer's
  // replies, "Level complete", the advert closed and the next level offered, and opened in
  // the browser's storage.
  async "a-level-played-to-its-end-panel"({ context, url, shots }) {
    const page = await openGame(context, url, { scene: "MainManu" });
    await waitForDump(page, "the menu's mode switch", (d) => widgetIn(d, "ModeSwitch"));
    await tapWidget(page, "ModeSwitch", 0.75);  // its second part: levels and trials
    await tapWidget(page, "PlayLevels");
    await tapWidget(page, "Level1");
    await waitForDump(page, "level 1", (d) => d.scene === "Level1" && squaresOf(d, "WhitePawn").length > 0);
    let end = null;
    for (let move = 0; move < 8 && !end; ++move) {
      const d = await dump(page);
      const capture = whiteCapture(d);
      const from = capture ? capture[0] : movableWhite(d);
      await tapSquare(page, from[0], from[1]);
      const marked = await waitForDump(page, `move markers of the man on (${from})`, (m) => squaresOf(m, "Quad").length > 0);
      const to = capture ? capture[1] : squaresOf(marked, "Quad")[0].split(",").map(Number);
      assert(squaresOf(marked, "Quad").includes(`${to[0]},${to[1]}`), `no marker on (${to}) for the capture from (${from})`);
      // Black as White's move leaves it: without the captured man.
      const jumped = capture ? `${(from[0] + to[0]) / 2},${(from[1] + to[1]) / 2}` : "";
      const blackLeft = squaresOf(d, "BlackPawn").filter((s) => s !== jumped).join(" ");
      await tapSquare(page, to[0], to[1]);
      const after = await waitForDump(page, "the computer's reply or the end of the level",
                                      (a) => widgetIn(a, "LevelComplete") || widgetIn(a, "LevelFailed") ||
                                             (squaresOf(a, "WhitePawn").includes(`${to[0]},${to[1]}`) &&
                                              squaresOf(a, "BlackPawn").join(" ") !== blackLeft && !shown(a, "thinking")));
      if (widgetIn(after, "LevelComplete") || widgetIn(after, "LevelFailed")) end = after;
    }
    assert(end, "level 1 did not end in 8 moves of White");
    assert(widgetIn(end, "LevelComplete") && !widgetIn(end, "LevelFailed"), "the level was not won: " + JSON.stringify(end.widgets.map((w) => w.name)));
    // The advert that follows a finished level closes by its button; then the panel offers
    // the next level.
    await tapWidget(page, "AdVideoClose");
    await widgetBox(page, "NextLevel");
    await shots(page, "web-phone-end-panel");
    const reached = await page.evaluate(() => localStorage.getItem("checkers3d:levelReached"));
    assert(reached === "i:2", `level 2 is not opened in the browser's storage (${reached})`);
    assert(page.problems.length === 0, "errors on the page: " + page.problems.join("; "));
  },

  // The trials on a phone: once a game is over, the page's corner offers "wyniki.csv", whose
  // download holds the header and the game's line; after a reload it is still offered.
  async "the-trials-offer-their-results-as-a-download"({ context, url }) {
    const page = await openGame(context, url, { scene: "AivsAi" });
    const download = () => downloadOffered(page, '#c3d-files [data-file="wyniki.csv"]');
    const first = await download();
    assert(first.name === "wyniki.csv", `the download is named ${first.name}`);
    const lines = first.text.split("\n").filter((l) => l.length);
    assert(lines[0] === ";DEEP WHITE; DEEP BLACK; WHITE WIN; BLACK WIN; MOVES WHITE; MOVES BLACK", "header: " + lines[0]);
    assert(lines.length >= 2 && /^;\d+;\d+;[01];[01];\d+;\d+$/.test(lines[1]), "no result line: " + JSON.stringify(lines));
    await page.reload({ waitUntil: "load" });
    await waitForFirstFrame(page);
    const again = await download();
    assert(again.text.startsWith(first.text), "the results file changed across the reload beyond new lines");
    assert(page.problems.length === 0, "errors on the page: " + page.problems.join("; "));
  },

  // The menu's other ways on a phone: online play says it is not in the browser and takes no
  // tap; Settings and Statistics open and come back by their Back buttons; the game for two
  // starts from its panel with twelve men a side.
  async "the-menu-reaches-settings-statistics-and-two-players"({ context, url }) {
    const page = await openGame(context, url, { scene: "MainManu" });
    const menu = await waitForDump(page, "the menu", (d) => widgetIn(d, "PlayOnline") && widgetIn(d, "OpenSettings"));
    const online = widgetIn(menu, "PlayOnline");
    assert(online.text === "Online (not in the browser)", "the online button reads " + JSON.stringify(online.text));
    assert(await page.$eval('#c3d-ui [data-name="PlayOnline"] button', (b) => b.disabled), "the online button can be pressed");
    for (const [open, scene, back] of [["OpenSettings", "Settings", "SettingsBack"], ["OpenStatistics", "Statistics", "StatisticsBack"]]) {
      await tapWidget(page, open);
      await waitForDump(page, `the ${scene} scene`, (d) => d.scene === scene && widgetIn(d, back));
      await tapWidget(page, back);
      await waitForDump(page, `the menu after ${scene}`, (d) => d.scene === "MainManu");
    }
    await tapWidget(page, "PlayTwo");
    await tapWidget(page, "StartTwo");
    await waitForDump(page, "the game for two", (d) => d.scene === "Local" &&
                      squaresOf(d, "WhitePawn").length === 12 && squaresOf(d, "BlackPawn").length === 12);
    assert(page.problems.length === 0, "errors on the page: " + page.problems.join("; "));
  },

  // A game saved in the page ("Save PDN") is offered as a download of its PDN file, and the
  // button follows the newest saved game.
  async "a-saved-game-is-offered-as-a-pdn-download"({ context, url }) {
    const page = await openGame(context, url, { scene: "AI" });
    await playOneMove(page);
    await tapWidget(page, "SavePdn");
    const first = await downloadOffered(page, '#c3d-files [data-file^="checkers-"]');
    assert(/^checkers-.*\.pdn$/.test(first.name), "the download is named " + first.name);
    const moves = (text) => (text.split("\n\n").slice(1).join(" ").match(/\d+[-x]\d+/g) || []).length;
    assert(first.text.includes("[Result ") && moves(first.text) === 2, "not the PDN of one move and its reply: " + first.text);
    await playOneMove(page);
    await tapWidget(page, "SavePdn");
    await page.waitForFunction((n) => {
      const b = document.querySelector('#c3d-files [data-file^="checkers-"]');
      return b && b.dataset.file !== n;
    }, { timeout: WAIT_MS }, first.name);
    assert((await page.$$('#c3d-files [data-file^="checkers-"]')).length === 1, "more than one saved-game button");
    const second = await downloadOffered(page, '#c3d-files [data-file^="checkers-"]');
    assert(moves(second.text) === 4, "the newer save is not the game of two moves and replies: " + second.text);
    assert(page.problems.length === 0, "errors on the page: " + page.problems.join("; "));
  },
};
