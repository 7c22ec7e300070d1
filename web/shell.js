// The page around the game: sizes the canvas to the window, keeps the browser's own gestures off
// it, turns the address's query into the game's command line, shows a loading bar while the game's
// files and saved progress load, and lets only one tab of the game run at a time.
"use strict";

(function () {
  // What the address may pass to the game: query key -> whether it takes a value. Anything else is
  // left out, so a link cannot point the game's data folder elsewhere or start a mode the page
  // cannot show.
  const QueryOptions = {
    stage: true,
    "until-stage": true,
    "fail-at-stage": true,
    "fail-at-tile": true,
    autoplay: false,
    "no-stars": false,
    "no-ads": false,
  };
  const ScriptFolder = "/scripts";
  // Where the game keeps its data in the browser (in IndexedDB); the text for a second tab says it.
  const DataDirectory = "/home/web_user/.local/share/brindle";
  const LockName = "brindle-data-directory";
  // The files worth a share of the bar, as the game's build names them; others load unseen.
  const GameFiles = ["brindle.wasm", "brindle.data"];
  const FrameSamples = 600;

  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const bar = document.getElementById("loading-bar");
  const status = document.getElementById("loading-status");
  const notice = document.getElementById("notice");

  // ---- frames: the first one and a window of recent ones, for the page's own speed check.
  // Milliseconds since navigation: the game's files in hand, its runtime ready, its first frame drawn.
  const frames = { loaded: -1, started: -1, first: -1, count: 0, times: new Float64Array(FrameSamples) };
  window.brindleFrames = frames;
  function countFrames() {
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = function (callback) {
      return request(function (now) {
        callback(now);
        if (frames.first < 0) frames.first = performance.now();
        frames.times[frames.count % FrameSamples] = now;
        frames.count += 1;
      });
    };
  }

  // ---- the screen: the stylesheet stretches the canvas over the window; the game sizes its drawing
  // buffer from that at the display's pixel density, and follows when it changes.

  // No scrolling, pinching or double-tap zoom: every touch belongs to the game, which reads it from
  // the canvas before these default actions are cancelled.
  const hold = { passive: false };
  function cancel(event) {
    if (event.cancelable) event.preventDefault();
  }
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "gesturechange", "dblclick"])
    document.addEventListener(type, cancel, hold);
  document.addEventListener(
    "wheel",
    (event) => {
      if (event.ctrlKey) cancel(event);
    },
    hold,
  );

  // ---- loading: the bar fills with the bytes of the game's files, then waits for saved progress.
  function show(fraction, text) {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    bar.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
    if (text) status.textContent = text;
  }
  function stopWith(text) {
    loading.hidden = true;
    notice.textContent = text;
    notice.hidden = false;
  }

  // Fetches a file of the site with its progress reported; null when it cannot be had, in which
  // case the game's own loader fetches it (and says why it cannot).
  async function fetchWithProgress(name, onBytes) {
    let response;
    try {
      response = await fetch(name);
    } catch (error) {
      return null;
    }
    if (!response.ok || !response.body) return null;
    const reader = response.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      onBytes(got);
    }
    const whole = new Uint8Array(got);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole.buffer;
  }

  // The sizes come from files.json, written with the site, since a compressed answer's length is
  // not the bytes the page counts; without it, the bar moves in steps as each file arrives.
  async function loadGameFiles() {
    let listed = {};
    try {
      const answer = await fetch("files.json");
      if (answer.ok) listed = await answer.json();
    } catch (error) {
      listed = {};
    }
    const sizes = GameFiles.map((name) => (Number(listed[name]) > 0 ? Number(listed[name]) : 0));
    const known = sizes.every((size) => size > 0);
    const total = sizes.reduce((a, b) => a + b, 0);
    const got = GameFiles.map(() => 0);
    const done = GameFiles.map(() => false);
    const update = () => {
      const fraction = known
        ? got.reduce((a, b) => a + b, 0) / total
        : done.reduce((sum, finished) => sum + (finished ? 1 / GameFiles.length : 0), 0);
      show(fraction * 0.9, "Loading");
    };
    const buffers = await Promise.all(
      GameFiles.map((name, i) =>
        fetchWithProgress(name, (bytes) => {
          got[i] = bytes;
          update();
        }).then((buffer) => {
          done[i] = true;
          update();
          return buffer;
        }),
      ),
    );
    const files = {};
    GameFiles.forEach((name, i) => {
      if (buffers[i]) files[name] = buffers[i];
    });
    return files;
  }

  // The runtime leaves by throwing its ExitStatus once a scripted run has ended and said so; that is
  // the game's orderly exit, not an error of the page.
  let exited = false;
  function orderlyExit(error) {
    return exited && error && error.name === "ExitStatus";
  }
  window.addEventListener("error", (event) => {
    if (orderlyExit(event.error)) event.preventDefault();
  });
  window.addEventListener("unhandledrejection", (event) => {
    if (orderlyExit(event.reason)) event.preventDefault();
  });

  // ---- the command line from the address.
  function scriptAddress(query) {
    const path = query.get("script");
    if (path === null) return null;
    const url = new URL(path, window.location.href);
    // Scripts come from the game's own site only: one could otherwise be any page's say.
    if (url.origin !== window.location.origin) throw new Error("?script= must name a file of this site");
    return url;
  }

  function gameArguments(query, scriptPath) {
    const args = [];
    for (const [key, value] of query) {
      if (!(key in QueryOptions)) {
        if (key !== "script") console.warn("brindle: the page ignores ?" + key);
        continue;
      }
      args.push("--" + key);
      if (QueryOptions[key]) args.push(value);
    }
    if (scriptPath) args.push("--script", scriptPath);
    return args;
  }

  // ---- one tab at a time.
  function withTheLock(start) {
    if (!navigator.locks) {
      start();
      return;
    }
    navigator.locks.request(LockName, { ifAvailable: true }, (lock) => {
      if (!lock) {
        const text =
          "the game (or one of its tools) is already running with the data directory " +
          JSON.stringify(DataDirectory);
        console.error("brindle: " + text);
        stopWith("Brindle is already open in another tab or window: " + text + ".");
        return undefined;
      }
      start();
      // Held until the tab goes: the promise never settles.
      return new Promise(() => {});
    });
  }

  function hasWebGL2() {
    try {
      return !!document.createElement("canvas").getContext("webgl2");
    } catch (error) {
      return false;
    }
  }

  async function start() {
    const query = new URLSearchParams(window.location.search);
    let script = null;
    let scriptUrl;
    try {
      scriptUrl = scriptAddress(query);
      if (scriptUrl) {
        const response = await fetch(scriptUrl);
        if (!response.ok) throw new Error("cannot fetch " + scriptUrl.pathname + ": " + response.status);
        script = {
          name: decodeURIComponent(scriptUrl.pathname.split("/").pop()) || "script",
          text: await response.text(),
        };
      }
    } catch (error) {
      console.error("brindle: " + error.message);
      stopWith(error.message);
      return;
    }
    if (!hasWebGL2()) {
      console.error("brindle: this browser has no WebGL 2");
      stopWith("This browser cannot draw the game: it has no WebGL 2.");
      return;
    }

    const files = await loadGameFiles();
    frames.loaded = performance.now();
    const scriptPath = script ? ScriptFolder + "/" + script.name : null;
    let runDependencies = 0;
    const Module = {
      canvas: canvas,
      arguments: gameArguments(query, scriptPath),
      print: (text) => console.log(text),
      // The game's log goes to stderr; only its warnings and failures are the console's.
      printErr: (text) => {
        if (/^warning: /.test(text)) console.warn(text);
        else if (/^(error: |brindle: |script line )/.test(text)) console.error(text);
        else console.info(text);
      },
      locateFile: (name) => name,
      preRun: [
        () => {
          if (!script) return;
          // The loader's file system is a global of brindle.js unless the build exports it on Module.
          const fs = window.Module.FS || window.FS;
          fs.mkdirTree(ScriptFolder);
          fs.writeFile(scriptPath, script.text);
        },
      ],
      setStatus: (text) => {
        // "Downloading data... (12/34)" while the game's own loader fetches.
        const match = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
        if (match) show((0.9 * Number(match[1])) / Number(match[2]), "Loading");
      },
      monitorRunDependencies: (left) => {
        runDependencies = Math.max(runDependencies, left);
        if (left > 0) show(0.9 + (0.1 * (runDependencies - left)) / runDependencies, "Reading saved progress");
      },
      onRuntimeInitialized: () => {
        frames.started = performance.now();
        show(1, "");
        loading.classList.add("done");
      },
      onAbort: (what) => {
        console.error("brindle: the game stopped: " + what);
        stopWith("The game stopped: " + what);
      },
      onExit: (code) => {
        exited = true;
        console.log("brindle: exit " + code);
      },
    };
    if (files["brindle.wasm"]) Module.wasmBinary = files["brindle.wasm"];
    if (files["brindle.data"]) {
      Module.getPreloadedPackage = (name) => {
        const data = files[name.split("/").pop()];
        delete files[name.split("/").pop()];
        return data || null;
      };
    }
    window.Module = Module;
    countFrames();
    const tag = document.createElement("script");
    tag.src = "brindle.js";
    tag.onerror = () => {
      console.error("brindle: cannot load brindle.js");
      stopWith("The game could not be loaded.");
    };
    document.body.appendChild(tag);
  }

  withTheLock(() => {
    start().catch((error) => {
      console.error("brindle: " + (error && error.message ? error.message : error));
      stopWith("The game could not be loaded.");
    });
  });
})();
