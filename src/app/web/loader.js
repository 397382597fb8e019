// Starts Predicaments in the page: checks what the browser must have,
// downloads the pack with a progress bar, mounts the saved state (IndexedDB)
// and runs the game (game.js + game.wasm). window.predicaments is the page's
// side of the game: the driver hook for tests, figures, and the calls the
// game makes back (saving, sound, the first frame, failures).
'use strict';
(() => {
  const MIX_RATE = 44100;          // the game's mixer rate
  const AUDIO_AHEAD_S = 0.1;       // sound queued ahead of the speaker
  const RETRY_SAVE_MS = 5000;      // after a failed copy to IndexedDB

  const canvas = document.getElementById('canvas');
  const cover = document.getElementById('cover');
  const message = document.getElementById('message');
  const fill = document.getElementById('fill');
  const packBytes = Number(document.currentScript.dataset.packBytes) || 0;

  const api = {
    running: false,
    failed: null,
    firstFrameMs: null,
    frameMs: [],                   // the game's own work per frame, latest last
    frameStamps: [],               // when each of those frames ran
    persists: 0,
    lastPersistMs: null,
    slowestPersistMs: 0,
    persistError: null,
  };
  window.predicaments = api;

  function fail(text) {
    api.failed = text;
    cover.hidden = false;
    cover.classList.add('failed');
    message.textContent = text;
    canvas.style.visibility = 'hidden';
  }
  api._failed = (what) => fail('The game could not start: ' + what);

  // ---- what the browser must have ----------------------------------------
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly, which the game needs. Please open it in a current browser.');
    return;
  }
  // ---- saved state --------------------------------------------------------
  let persisting = false, persistAgain = false, retryTimer = 0;
  // Copies the saved folder to IndexedDB; a copy asked for during another
  // one runs right after it.
  api._persist = () => {
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    const t0 = performance.now();
    FS.syncfs(false, (err) => {
      persisting = false;
      const ms = performance.now() - t0;
      api.lastPersistMs = ms;
      api.slowestPersistMs = Math.max(api.slowestPersistMs, ms);
      if (err) {
        if (!api.persistError) console.error('Predicaments: saving to IndexedDB failed; retrying', err);
        api.persistError = String(err && err.message || err);
        clearTimeout(retryTimer);
        retryTimer = setTimeout(api._persist, RETRY_SAVE_MS);
      } else {
        api.persistError = null;
        api.persists++;
      }
      if (persistAgain) { persistAgain = false; api._persist(); }
    });
  };

  // ---- sound --------------------------------------------------------------
  // The mixer runs in the game; an AudioWorklet plays what it is handed.
  // Browsers allow sound only after a gesture, so it starts on the first tap
  // (the tap itself still reaches the game: nothing here stops it).
  const audio = { ctx: null, node: null, produced: 0, t0: 0, peak: 0 };
  const WORKLET = `
    class PredicamentsOut extends AudioWorkletProcessor {
      constructor() { super(); this.q = []; this.at = 0; this.port.onmessage = (e) => this.q.push(e.data); }
      process(inputs, outputs) {
        const l = outputs[0][0], r = outputs[0][1];
        let i = 0;
        while (i < l.length && this.q.length) {
          const c = this.q[0];
          while (i < l.length && this.at < c.length) { l[i] = c[this.at]; r[i] = c[this.at + 1]; this.at += 2; i++; }
          if (this.at >= c.length) { this.q.shift(); this.at = 0; }
        }
        for (; i < l.length; i++) { l[i] = 0; r[i] = 0; }
        return true;
      }
    }
    registerProcessor('predicaments-out', PredicamentsOut);`;

  function startAudio() {
    if (audio.ctx) {
      if (audio.ctx.state === 'suspended' && document.visibilityState === 'visible') audio.ctx.resume();
      return;
    }
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    try {
      audio.ctx = new Ctx({ sampleRate: MIX_RATE, latencyHint: 'interactive' });
    } catch (e) {
      return;
    }
    if (!audio.ctx.audioWorklet) return;  // only on a secure page (https, or this machine)
    const url = URL.createObjectURL(new Blob([WORKLET], { type: 'text/javascript' }));
    audio.ctx.audioWorklet.addModule(url).then(() => {
      audio.node = new AudioWorkletNode(audio.ctx, 'predicaments-out',
        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
      audio.node.connect(audio.ctx.destination);
      audio.produced = 0;
      audio.t0 = audio.ctx.currentTime;
    }).catch(() => { audio.node = null; });
    audio.ctx.resume();
  }
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'keydown'])
    window.addEventListener(type, startAudio, { capture: true, passive: true });

  // Frames the game should mix now, or -1 while there is no sound (the game
  // then moves its mixer on silently).
  api._audioWanted = (rate) => {
    if (!audio.node || audio.ctx.state !== 'running') return -1;
    const played = (audio.ctx.currentTime - audio.t0) * rate;
    if (audio.produced < played) audio.produced = played;  // ran dry: carry on from now
    const want = Math.floor(rate * AUDIO_AHEAD_S - (audio.produced - played));
    return Math.max(0, Math.min(want, Math.floor(rate / 4)));
  };
  api._audioPush = (samples) => {
    const copy = new Float32Array(samples);
    audio.produced += copy.length / 2;
    for (let i = 0; i < copy.length; i += 64) audio.peak = Math.max(audio.peak, Math.abs(copy[i]));
    audio.node.port.postMessage(copy, [copy.buffer]);
  };
  api.audioState = () => (audio.node ? audio.ctx.state : 'off');
  // The loudest sample handed to the speaker so far (0: only silence).
  api.audioPeak = () => audio.peak;
  api.audioFramesPlayed = () => (audio.node ? Math.round((audio.ctx.currentTime - audio.t0) * MIX_RATE) : 0);

  // ---- the tab hidden and shown -------------------------------------------
  let shown = true;
  function setVisible(visible) {
    if (!api.running || visible === shown) return;
    shown = visible;
    // No animation frame runs while hidden: pause and save right here.
    Module._pred_web_visible(visible ? 1 : 0);
    if (audio.ctx) (visible ? audio.ctx.resume() : audio.ctx.suspend()).catch(() => {});
  }
  document.addEventListener('visibilitychange', () => setVisible(document.visibilityState === 'visible'));
  window.addEventListener('pagehide', () => setVisible(false));
  window.addEventListener('pageshow', () => setVisible(document.visibilityState === 'visible'));

  // ---- the game's calls back ----------------------------------------------
  api._firstFrame = () => {
    api.firstFrameMs = performance.now();
    cover.hidden = true;
    canvas.focus({ preventScroll: true });
  };
  api._frame = (ms) => {
    api.frameMs.push(ms);
    api.frameStamps.push(performance.now());
    if (api.frameMs.length > 1200) { api.frameMs.shift(); api.frameStamps.shift(); }
  };

  // ---- for tests and figures ----------------------------------------------
  // One headless-driver line; returns its JSON answer as text.
  api.driver = (line) => Module.ccall('pred_web_driver', 'string', ['string'], [String(line)]);
  // Where a button or other canvas object is, in CSS pixels from the canvas's top-left.
  api.locate = (name) => JSON.parse(Module.ccall('pred_web_locate', 'string', ['string'], [String(name)]));
  // While off, the frames draw but game time moves only through "wait".
  api.stepTime = (on) => Module._pred_web_step_time(on ? 1 : 0);
  // While on, each frame's time includes the graphics process drawing it.
  api.finishFrames = (on) => Module._pred_web_finish_frames(on ? 1 : 0);
  api.stats = () => ({
    firstFrameMs: api.firstFrameMs,
    heapBytes: typeof HEAP8 !== 'undefined' ? HEAP8.buffer.byteLength : 0,
    ...JSON.parse(Module.ccall('pred_web_heap', 'string', [], [])),
    frames: api.frameMs.length,
    persists: api.persists,
    slowestPersistMs: api.slowestPersistMs,
  });

  // ---- loading ------------------------------------------------------------
  async function download(url) {
    const res = await fetch(url);
    if (!res.ok) throw new Error(`${url}: ${res.status} ${res.statusText}`);
    if (!res.body || !res.body.getReader) return new Uint8Array(await res.arrayBuffer());
    const reader = res.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      if (packBytes) fill.style.width = Math.min(100, (100 * got) / packBytes).toFixed(1) + '%';
    }
    const all = new Uint8Array(got);
    let at = 0;
    for (const p of parts) { all.set(p, at); at += p.length; }
    return all;
  }

  // The pack and the program download side by side; the program waits for
  // the pack (and the saved state) before main runs.
  const pack = download('game.pack');
  pack.catch((e) =>
    fail('The game\'s data could not be loaded (' + e.message + '). Check the connection and reload the page.'));

  // The first WebGL context starts the browser's graphics process, a good
  // part of a second on a software renderer: it runs while the files come.
  {
    const probe = document.createElement('canvas');
    const gl = probe.getContext('webgl');
    if (!gl) {
      fail('This browser has WebGL switched off or unavailable, which the game needs to draw. ' +
           'Please turn on hardware acceleration or open it in another browser.');
      return;
    }
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
  }

  window.Module = {
    canvas,
    arguments: new URLSearchParams(location.search).has('driven') ? ['--driven'] : [],
    // The game's log lines carry their level; only real trouble is loud.
    print: (t) => console.log(t),
    printErr: (t) => (/^\[error\]/.test(t) ? console.error : /^\[warning\]/.test(t) ? console.warn : console.log)(t),
    preRun: [() => {
      addRunDependency('pack');
      pack.then((bytes) => {
        message.textContent = 'Starting…';
        FS.writeFile('/game.pack', bytes);
        removeRunDependency('pack');
      }, () => {});
      FS.mkdir('/data');
      FS.mount(FS.filesystems.IDBFS, {}, '/data');
      addRunDependency('saved-state');
      FS.syncfs(true, (err) => {
        if (err) console.error('Predicaments: the saved game could not be read from IndexedDB', err);
        removeRunDependency('saved-state');
      });
    }],
    onRuntimeInitialized: () => { api.running = true; },
    onAbort: (what) => fail('The game stopped unexpectedly (' + what + '). Reloading the page starts it again.'),
  };
  const script = document.createElement('script');
  script.src = 'game.js';
  script.onerror = () => fail('The game could not be loaded. Check the connection and reload the page.');
  document.body.appendChild(script);
})();
