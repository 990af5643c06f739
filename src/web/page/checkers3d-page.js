// The page side of Checkers 3D's web front end (src/web). Loaded before checkers3d.js, it
//   - configures the Emscripten module (the canvas, a lasting /checkers3d folder in IndexedDB),
//   - draws the game's widgets as DOM elements over the canvas and sends back what a person
//     does to them (the game sends its widget list whenever it changes; see UiSnapshot.h),
//   - plays the game's sounds through Web Audio, started by the first tap, click or key,
//   - offers the game's result files for download and keeps them across reloads,
//   - shows messages (loading, cannot start, ended),
//   - and gives scripts and tests `window.checkers3d`: ready, dump(tag), pagePoint(x, y, z),
//     stats(), firstFrameMs.
"use strict";
(function () {
  const page = {};
  globalThis.c3dPage = page;
  const DATA = "/checkers3d";

  function call(name, returns, types, args) {
    return Module.ccall(name, returns, types, args);
  }

  // ---- messages ------------------------------------------------------------------------
  const messageBox = document.getElementById("c3d-message");
  page.message = function (kind, text) {
    if (!messageBox) return;
    messageBox.className = "c3d-message c3d-message-" + kind;
    messageBox.textContent = text;
    messageBox.hidden = !text;
  };

  // ---- the first frame -----------------------------------------------------------------
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });
  page.frameDrawn = function () {
    api.firstFrameMs = performance.now();
    if (messageBox && messageBox.classList.contains("c3d-message-loading")) page.message("loading", "");
    resolveReady();
  };

  // ---- widgets -------------------------------------------------------------------------
  const layer = document.getElementById("c3d-ui");
  const elements = new Map();  // widget id -> { kind, root, ... }

  function bodySize() {
    // As the desktop: body text is a 40th of the screen's height.
    return Math.min(96, Math.max(11, Math.round(window.innerHeight / 40)));
  }
  function applyBody() {
    if (layer) layer.style.setProperty("--c3d-body", bodySize() + "px");
  }
  window.addEventListener("resize", () => { applyBody(); for (const el of elements.values()) fit(el); });
  applyBody();

  function rgba(c) {
    const k = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return "rgba(" + k(c[0]) + "," + k(c[1]) + "," + k(c[2]) + "," + Math.min(1, Math.max(0, c[3])) + ")";
  }

  function send(id, event, value) {
    call("c3d_ui_event", "number", ["string", "string", "string"], [id, event, String(value)]);
  }

  function create(w) {
    const el = { kind: w.kind, id: w.id, root: document.createElement("div") };
    el.root.className = "c3d-widget c3d-" + w.kind;
    if (w.kind === "panel") {
      el.title = document.createElement("div");
      el.title.className = "c3d-panel-title";
      el.root.appendChild(el.title);
    } else if (w.kind === "text") {
      el.text = document.createElement("span");
      el.root.appendChild(el.text);
    } else if (w.kind === "button") {
      el.button = document.createElement("button");
      el.button.type = "button";
      el.button.addEventListener("click", () => send(el.id, "click", ""));
      el.root.appendChild(el.button);
    } else if (w.kind === "slider") {
      el.input = document.createElement("input");
      el.input.type = "range";
      el.caption = document.createElement("span");
      el.caption.className = "c3d-slider-caption";
      el.input.addEventListener("input", () => send(el.id, "value", el.input.value));
      el.root.append(el.input, el.caption);
    } else if (w.kind === "toggle" && w.offLabel) {
      // A two-part switch: the part in force lit; a press on a part selects it.
      el.kind = "switch";
      el.root.className = "c3d-widget c3d-switch";
      el.parts = [true, false].map((on) => {
        const part = document.createElement("button");
        part.type = "button";
        part.addEventListener("click", () => send(el.id, "toggle", on ? "true" : "false"));
        el.root.appendChild(part);
        return part;
      });
    } else if (w.kind === "toggle") {
      const label = document.createElement("label");
      el.input = document.createElement("input");
      el.input.type = "checkbox";
      el.caption = document.createElement("span");
      el.input.addEventListener("change", () => send(el.id, "toggle", el.input.checked ? "true" : "false"));
      label.append(el.input, el.caption);
      el.root.appendChild(label);
    } else if (w.kind === "input") {
      el.input = document.createElement("input");
      el.input.type = "text";
      el.input.autocomplete = "off";
      el.input.spellcheck = false;
      el.input.addEventListener("input", () => send(el.id, "text", el.input.value));
      el.input.addEventListener("change", () => send(el.id, "endedit", ""));
      el.input.addEventListener("keydown", (e) => { if (e.key === "Enter") el.input.blur(); });
      el.root.appendChild(el.input);
    }
    return el;
  }

  // A label, title or button text is made to fit its rect: a layout made for landscape gives
  // a phone held upright narrow boxes. Its own lines ("\n" in the game's text) are kept. First
  // it shrinks on those lines, down to MIN_SCALE of its size; still too wide, it also breaks
  // between words and shrinks until it fits the rect, down to FLOOR_PX; only then is a word
  // broken. Nothing is cut off. Measured again only when the text or its room changes.
  const MIN_SCALE = 0.72, FLOOR_PX = 8;
  function fitPart(part, boxed) {
    // Buttons fit their own box; texts and titles the width of their widget and, once they
    // take more lines than one, its height (at least a line's), so that they do not run into
    // the widgets below them.
    const box = part.parentNode;
    let lineHeight = Infinity;
    const room = () => (boxed ? [part.clientWidth, part.clientHeight] : [box.clientWidth, Math.max(box.clientHeight, lineHeight)]);
    const key = part.textContent + "|" + box.clientWidth + "x" + box.clientHeight + "|" + box.style.getPropertyValue("--c3d-scale") +
                "|" + (layer ? layer.style.getPropertyValue("--c3d-body") : "");
    if (part.c3dFit === key) return;
    part.c3dFit = key;
    part.style.fontSize = "";
    part.style.whiteSpace = "pre";
    part.style.overflowWrap = "";
    const fits = () => { const [w, h] = room(); return part.scrollWidth <= w + 0.5 && part.scrollHeight <= h + 0.5; };
    const width = room()[0];
    lineHeight = part.scrollHeight * 1.05;  // its own lines at full size: room enough for them
    if (width <= 0 || fits()) return;
    const base = parseFloat(getComputedStyle(part).fontSize) || 16;
    const at = (scale) => { part.style.fontSize = base * scale + "px"; };
    const oneLine = Math.min(1, width / part.scrollWidth);
    at(oneLine);
    if (oneLine >= MIN_SCALE && fits()) return;
    part.style.whiteSpace = "pre-line";
    let lo = Math.min(1, FLOOR_PX / base), hi = 1;
    at(lo);
    if (!fits()) { part.style.overflowWrap = "anywhere"; return; }
    for (let i = 0; i < 7; ++i) {
      const mid = (lo + hi) / 2;
      at(mid);
      if (fits()) lo = mid; else hi = mid;
    }
    at(lo);
  }
  function fit(el) {
    const parts = el.kind === "text" ? [el.text] : el.kind === "panel" ? [el.title]
                : el.kind === "button" ? [el.button] : el.kind === "switch" ? el.parts : [];
    for (const part of parts) if (part && !part.hidden) fitPart(part, el.kind === "button" || el.kind === "switch");
  }

  function update(el, w, order) {
    const s = el.root.style;
    s.left = w.rect[0] * 100 + "%";
    s.top = w.rect[1] * 100 + "%";
    s.width = w.rect[2] * 100 + "%";
    s.height = w.rect[3] * 100 + "%";
    s.zIndex = String(order + 1);
    s.opacity = String(w.alpha);
    s.pointerEvents = w.pointer ? "auto" : "none";
    s.setProperty("--c3d-scale", String(w.fontScale));
    el.root.dataset.name = w.name;
    el.root.classList.toggle("c3d-disabled", !w.enabled);
    if (w.kind === "panel") {
      s.background = rgba(w.background);
      if (el.title.textContent !== w.title) el.title.textContent = w.title;
      el.title.hidden = !w.title;
      fit(el);
    } else if (w.kind === "text") {
      if (el.text.textContent !== w.text) el.text.textContent = w.text;
      s.color = rgba(w.color);
      s.justifyContent = w.align === "left" ? "flex-start" : w.align === "right" ? "flex-end" : "center";
      s.textAlign = w.align;
      fit(el);
    } else if (w.kind === "button") {
      if (el.button.textContent !== w.label) el.button.textContent = w.label;
      el.button.disabled = !w.enabled;
      fit(el);
    } else if (w.kind === "slider") {
      el.input.min = String(w.min);
      el.input.max = String(w.max);
      el.input.step = w.whole ? "1" : "any";
      if (Number(el.input.value) !== w.value) el.input.value = String(w.value);
      const shown = w.whole ? String(Math.round(w.value)) : w.value.toFixed(2);
      el.caption.textContent = w.label ? w.label + ": " + shown : shown;
      el.input.disabled = !w.enabled;
      el.input.setAttribute("aria-label", w.label || "value");
    } else if (el.kind === "switch") {
      [w.label, w.offLabel].forEach((text, i) => {
        const part = el.parts[i];
        if (part.textContent !== text) part.textContent = text;
        part.classList.toggle("c3d-lit", (i === 0) === w.on);
        part.setAttribute("aria-pressed", String((i === 0) === w.on));
        part.disabled = !w.enabled;
      });
      fit(el);
    } else if (w.kind === "toggle") {
      el.input.checked = w.on;
      el.caption.textContent = w.label;
      el.input.disabled = !w.enabled;
    } else if (w.kind === "input") {
      el.input.placeholder = w.placeholder;
      if (w.limit > 0) el.input.maxLength = w.limit;
      if (el.input.value !== w.text) el.input.value = w.text;
      el.input.disabled = !w.enabled;
    }
  }

  page.ui = {
    sync(text) {
      if (!layer) return;
      const list = JSON.parse(text).widgets;
      const seen = new Set();
      list.forEach((w, order) => {
        let el = elements.get(w.id);
        const kind = w.kind === "toggle" && w.offLabel ? "switch" : w.kind;
        if (el && el.kind !== kind) { el.root.remove(); el = undefined; }
        if (!el) {
          el = create(w);
          elements.set(w.id, el);
          layer.appendChild(el.root);
        }
        update(el, w, order);
        seen.add(w.id);
      });
      for (const [id, el] of elements) {
        if (!seen.has(id)) { el.root.remove(); elements.delete(id); }
      }
    },
  };

  // ---- sound ---------------------------------------------------------------------------
  let audio = null;
  const clips = new Map();  // name -> { samples, rate, buffer }
  function unlockAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio) {
      try { audio = new Context(); } catch (e) { return; }
    }
    if (audio.state === "suspended") audio.resume();
  }
  for (const type of ["pointerdown", "touchend", "mousedown", "keydown"])
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  page.audio = {
    rate() { return audio && audio.state === "running" ? audio.sampleRate : 0; },
    define(name, samples, rate) { clips.set(name, { samples, rate, buffer: null }); },
    play(name, volume) {
      const clip = clips.get(name);
      if (!clip || !audio || audio.state !== "running") return 0;
      if (!clip.buffer) {
        clip.buffer = audio.createBuffer(1, clip.samples.length, clip.rate);
        clip.buffer.copyToChannel(clip.samples, 0);
      }
      const source = audio.createBufferSource();
      source.buffer = clip.buffer;
      const gain = audio.createGain();
      gain.gain.value = Math.min(1, Math.max(0, volume));
      source.connect(gain).connect(audio.destination);
      source.start();
      return 1;
    },
  };

  // ---- files ---------------------------------------------------------------------------
  const fileBar = document.getElementById("c3d-files");
  const offers = new Map();  // name -> link
  let saving = false, saveAgain = false;
  function persist() {
    // IndexedDB writes are asynchronous; one at a time, the last change always written.
    if (saving) { saveAgain = true; return; }
    saving = true;
    Module.FS.syncfs(false, (err) => {
      if (err) console.warn("[warning] files: could not keep " + DATA + " in the browser: " + err);
      saving = false;
      if (saveAgain) { saveAgain = false; persist(); }
    });
  }
  // One button per offered entry (a file, or a folder's newest file), named after the file it
  // hands out now; a newer file of the same entry takes the button over.
  const TYPES = { csv: "text/csv", pdn: "application/x-chess-pgn" };
  page.files = {
    offer(entry, name, path) {
      persist();
      if (!fileBar) return;
      let link = offers.get(entry);
      if (!link) {
        link = document.createElement("button");
        link.type = "button";
        link.className = "c3d-download";
        link.addEventListener("click", () => {
          const bytes = Module.FS.readFile(link.c3dPath);
          const type = TYPES[link.dataset.file.split(".").pop()] || "application/octet-stream";
          const url = URL.createObjectURL(new Blob([bytes], { type }));
          const a = document.createElement("a");
          a.href = url;
          a.download = link.dataset.file;
          document.body.appendChild(a);
          a.click();
          a.remove();
          setTimeout(() => URL.revokeObjectURL(url), 10000);
        });
        fileBar.appendChild(link);
        offers.set(entry, link);
      }
      link.c3dPath = path;
      link.dataset.file = name;
      link.textContent = "\u2B07 " + name;
      link.title = "Download " + name;
    },
  };

  // ---- keeping the screen on -------------------------------------------------------------
  let wakeLock = null, wantAwake = false;
  page.keepAwake = function (on) {
    wantAwake = on;
    if (!("wakeLock" in navigator)) return;
    if (on && !wakeLock) {
      navigator.wakeLock.request("screen").then((l) => { wakeLock = l; l.addEventListener("release", () => { wakeLock = null; }); },
                                                () => {});
    } else if (!on && wakeLock) {
      wakeLock.release();
      wakeLock = null;
    }
  };
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible" && wantAwake) page.keepAwake(true);
  });

  // ---- the module ------------------------------------------------------------------------
  globalThis.Module = {
    preRun: [function () {
      // Result files live in IndexedDB, so a reload keeps them; the program starts once read.
      const FS = Module.FS;
      FS.mkdir(DATA);
      FS.mount(FS.filesystems.IDBFS, {}, DATA);
      Module.addRunDependency("c3d-data");
      FS.syncfs(true, (err) => {
        if (err) console.warn("[warning] files: could not read " + DATA + " from the browser: " + err);
        Module.removeRunDependency("c3d-data");
      });
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => page.message("error", "Checkers 3D stopped: " + what),
  };
  page.message("loading", "Loading Checkers 3D\u2026");

  // ---- for scripts and tests ---------------------------------------------------------------
  const api = {
    ready,
    firstFrameMs: null,
    // The headless runner's dump object (docs/headless.md); hands out the log since the last.
    dump(tag) { return JSON.parse(call("c3d_dump", "string", ["string"], [tag || ""])); },
    // Where a world point shows on the page: [x, y] in CSS pixels from the top-left, or null.
    pagePoint(x, y, z) { return JSON.parse(call("c3d_page_point", "string", ["number", "number", "number"], [x, y, z])); },
    // Frames run and the timings of the last ones (WebSession::Stats).
    stats() { return JSON.parse(call("c3d_stats", "string", [], [])); },
  };
  window.checkers3d = api;
})();
