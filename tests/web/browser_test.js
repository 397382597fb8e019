// The browser build played in Debian's Chromium (headless), through
// puppeteer-core. scripts/web-test builds, serves and runs this:
//   node browser_test.js URL NATIVE_DECISION_A.png OUT_DIR
// Each check prints "ok" or "FAILED"; the last line is "N passed, N failed".
// Figures (first frame, frame times, heap) go to OUT_DIR/figures.json.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require(process.env.PUPPETEER_CORE || 'puppeteer-core');

const [url, nativeShot, outDir] = process.argv.slice(2);
if (!url || !nativeShot || !outDir) {
  console.error('usage: node browser_test.js URL NATIVE_DECISION_A.png OUT_DIR');
  process.exit(2);
}

// Seconds from a level's start (or a tap) to where its clips hold, as the
// native level tests use them.
const TO_DECISION_A = 2.7, THROW_TO_DECISION_B = 4.9, BRANCH_TO_END = 4.7;
// A pixel differs when a channel is off by more than this; WebGL and SDL's
// software renderer filter and blend edges slightly differently.
const CHANNEL_TOLERANCE = 24;
const MAX_DIFFERING = 0.04;      // share of pixels that may differ
const MAX_MEAN_DIFF = 3;         // mean channel difference over the picture
const PHONE = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

let passed = 0, failed = 0;
const figures = {};
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok    ' : 'FAILED'} ${name}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}

async function launch() {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox refuses to start as root (as on CI); users never are.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, userDataDir: fs.mkdtempSync(path.join(outDir, 'profile-')),
  });
}

// A page that records every console warning or error and uncaught exception.
async function openPage(browser, viewport = PHONE) {
  const page = await browser.newPage();
  page.trouble = [];
  page.on('console', (m) => {
    if (m.type() === 'warning' || m.type() === 'error') page.trouble.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => page.trouble.push(`exception: ${e.message}`));
  await page.setViewport(viewport);
  return page;
}

async function started(page) {
  await page.waitForFunction(() => window.predicaments && (predicaments.firstFrameMs || predicaments.failed),
    { timeout: 60000 });
  return page.evaluate(() => ({ firstFrameMs: predicaments.firstFrameMs, failed: predicaments.failed }));
}

const driver = async (page, line) => JSON.parse(await page.evaluate((l) => predicaments.driver(l), line));
const dump = (page) => driver(page, 'dump');
const active = (d, name) => d.active.some((p) => p === name || p.endsWith('/' + name));
// Two animation frames: the game has handled the events sent before and drawn.
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function centreOf(page, name) {
  const box = await page.evaluate((n) => predicaments.locate(n), name);
  if (!box.ok) throw new Error(`${name} is not on the screen`);
  return { x: box.x + box.w / 2, y: box.y + box.h / 2 };
}
// Real taps on the canvas, at the button's place: a finger or the mouse.
async function touchTap(page, name) {
  const c = await centreOf(page, name);
  await page.touchscreen.tap(c.x, c.y);
  await frames(page);
}
async function mouseTap(page, name) {
  const c = await centreOf(page, name);
  await page.mouse.click(c.x, c.y);
  await frames(page);
}

// Compares two PNGs (data URLs) inside the page; returns the share of
// differing pixels and the mean channel difference.
async function comparePictures(page, a, b) {
  return page.evaluate(async (a, b, tol) => {
    const load = async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height)
      return { error: `sizes differ: ${x.width}x${x.height} and ${y.width}x${y.height}` };
    let differing = 0, sum = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(x.data[i + k] - y.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > tol) differing++;
    }
    const n = x.data.length / 4;
    return { differing: differing / n, mean: sum / (n * 3) };
  }, a, b, CHANNEL_TOLERANCE);
}

// Rows of the canvas that are pure black (a canvas that did not fill, or
// bars): there must be none.
async function blackRows(page) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    let rows = 0;
    for (let y = 0; y < img.height; y++) {
      let black = true;
      for (let x = 0; x < img.width && black; x++) {
        const i = (y * img.width + x) * 4;
        black = d[i] < 8 && d[i + 1] < 8 && d[i + 2] < 8;
      }
      if (black) rows++;
    }
    return rows;
  }, 'data:image/png;base64,' + shot);
}

async function playLevel1AndSaves(browser) {
  const page = await openPage(browser);
  const t0 = Date.now();
  await page.goto(url + '?driven');
  const s = await started(page);
  if (!check('the page starts and draws its first frame', !s.failed && s.firstFrameMs > 0, s.failed || `${Math.round(s.firstFrameMs)} ms`))
    return;
  figures.firstFrameDrivenMs = Math.round(s.firstFrameMs);
  figures.firstFrameWallMs = Date.now() - t0;
  await frames(page);
  const rows = await blackRows(page);
  check('the canvas fills the viewport (no black rows)', rows === 0, `${rows} black rows`);

  // Level 1's first decision, compared with the native headless picture.
  await driver(page, `wait ${TO_DECISION_A}`);
  await frames(page);
  let d = await dump(page);
  check('a fresh run starts level 1 and reaches decision A', d.level === 'Level_001' && active(d, 'Level1_ButtonA'));
  const shot = 'data:image/png;base64,' + (await page.screenshot({ encoding: 'base64' }));
  const native = 'data:image/png;base64,' + fs.readFileSync(nativeShot).toString('base64');
  const cmp = await comparePictures(page, shot, native);
  figures.decisionA = cmp;
  check('decision A looks as in the native build', !cmp.error && cmp.differing <= MAX_DIFFERING && cmp.mean <= MAX_MEAN_DIFF,
    cmp.error || `${(100 * cmp.differing).toFixed(2)} % of pixels differ, mean difference ${cmp.mean.toFixed(2)}`);
  if (cmp.error || cmp.differing > MAX_DIFFERING) fs.writeFileSync(path.join(outDir, 'decision-a-browser.png'), Buffer.from(shot.split(',')[1], 'base64'));

  // Decision A by a finger, decision B by the mouse.
  const audioBefore = await page.evaluate(() => predicaments.audioState());
  await touchTap(page, 'Level1_ButtonA');
  d = await dump(page);
  check('a touch on button A throws the ball', !active(d, 'Level1_ButtonA') && active(d, 'Outside/ball'));
  await page.waitForFunction(() => predicaments.audioState() === 'running', { timeout: 5000 }).catch(() => {});
  await sleep(300);
  const audio = await page.evaluate(() => ({
    state: predicaments.audioState(), played: predicaments.audioFramesPlayed(), peak: predicaments.audioPeak() }));
  check('sound starts with the first tap', audioBefore === 'off' && audio.state === 'running' && audio.played > 0 &&
    audio.peak > 0.01, `before: ${audioBefore}, after: ${audio.state}, ${audio.played} frames played, peak ${audio.peak.toFixed(3)}`);

  await driver(page, `wait ${THROW_TO_DECISION_B}`);
  await frames(page);
  await mouseTap(page, 'Level1_ButtonB');
  d = await dump(page);
  check('a mouse click on button B drops the bowling ball', active(d, 'Inside/bowling_ball') && !active(d, 'Level1_ButtonB'));
  await driver(page, `wait ${BRANCH_TO_END}`);
  await frames(page);
  d = await dump(page);
  check('level 1 ends on the success screen with 50 gold and level 2 next',
    active(d, 'SuccessScreen') && d.prefs.goldEarned === 50 && d.prefs.currentLevel === 2,
    `gold ${d.prefs.goldEarned}, level ${d.prefs.currentLevel}`);

  // A busy moment (confetti and smoke over the success screen) in real
  // time: the game's own work per frame, then the same with each frame's
  // drawing finished by the graphics process (the software renderer).
  for (const finish of [false, true]) {
    await page.evaluate((f) => {
      predicaments.frameMs.length = 0;
      predicaments.frameStamps.length = 0;
      predicaments.finishFrames(f);
      predicaments.stepTime(true);
    }, finish);
    await sleep(1500);
    const busy = await page.evaluate(() => ({ ms: predicaments.frameMs.slice(), at: predicaments.frameStamps.slice() }));
    await page.evaluate(() => { predicaments.stepTime(false); predicaments.finishFrames(false); });
    const sorted = busy.ms.slice().sort((a, b) => a - b);
    figures[finish ? 'busyFrameDrawn540x960' : 'busyFrame540x960'] = {
      frames: busy.ms.length,
      meanMs: +(busy.ms.reduce((a, b) => a + b, 0) / Math.max(1, busy.ms.length)).toFixed(2),
      p95Ms: +(sorted[Math.floor(sorted.length * 0.95)] || 0).toFixed(2),
      framesPerSecond: +((busy.ms.length - 1) / ((busy.at[busy.at.length - 1] - busy.at[0]) / 1000)).toFixed(1),
    };
  }

  // The saves reach IndexedDB within a second (its copy of the store is the
  // game's file byte for byte), and a reload keeps them.
  await sleep(1000);
  const same = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve('cannot open IndexedDB');
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.db');
      get.onerror = () => resolve('no saved store');
      get.onsuccess = () => {
        const saved = get.result && get.result.contents;
        const live = FS.readFile('/data/prefs.db');
        resolve(saved && saved.length === live.length && saved.every((b, i) => b === live[i])
          ? 'same' : `differs (${saved ? saved.length : 'none'} vs ${live.length} bytes)`);
        open.result.close();
      };
    };
  }));
  check('a second after the win, IndexedDB holds the store as the game wrote it', same === 'same', same);
  figures.slowestPersistMs = +(await page.evaluate(() => predicaments.slowestPersistMs)).toFixed(1);
  figures.persistsDuringLevel1 = await page.evaluate(() => predicaments.persists);
  await page.reload();
  await started(page);
  await frames(page);
  d = await dump(page);
  check('a reload keeps 50 gold and level 2', d.prefs.goldEarned === 50 && d.prefs.currentLevel === 2,
    `gold ${d.prefs.goldEarned}, level ${d.prefs.currentLevel}`);

  // Music off by a tap on the home screen's switch, kept over a reload.
  if (!active(d, 'HomeScreen')) await driver(page, 'call MenuController.ShowHomeScreen');
  await frames(page);
  await touchTap(page, 'MusicButton');
  d = await dump(page);
  check('the music switch turns the music off', d.prefs.music === 'off', `music ${d.prefs.music}`);
  // The room: a sofa bought in the shop with gold (topped up to its price).
  await driver(page, 'call ScoreController.GetGolds 100');
  await touchTap(page, 'ShopButton');
  await mouseTap(page, 'sofa');
  d = await dump(page);
  check('the shop sells the sofa into the room', d.prefs.selectedSeat === 'sofa' && d.prefs.goldEarned === 50,
    `seat ${d.prefs.selectedSeat}, gold ${d.prefs.goldEarned}`);
  await sleep(1000);
  await page.reload();
  await started(page);
  await frames(page);
  d = await dump(page);
  check('a reload keeps the music off', d.prefs.music === 'off' && !(d.audio.music && d.audio.music.playing),
    `music ${d.prefs.music}, playing ${d.audio.music && d.audio.music.playing}`);
  check('a reload keeps the room and the gold left', d.prefs.selectedSeat === 'sofa' && d.prefs.sofa_rights === 1 &&
    d.prefs.goldEarned === 50, `seat ${d.prefs.selectedSeat}, rights ${d.prefs.sofa_rights}, gold ${d.prefs.goldEarned}`);
  figures.heapAfterLevel1 = await page.evaluate(() => predicaments.stats());
  check('no warnings or errors in the console', page.trouble.length === 0, page.trouble.slice(0, 5).join(' | '));
  await page.close();
}

// The sensible card of each decision, level by level (as the native
// playthrough test plays them).
const WINNING_CARDS = [
  ['Level1_ButtonA', 'Level1_ButtonB'], ['Level2_ButtonA01', 'Level2_ButtonB02'],
  ['Level3_ButtonA01', 'Level3_ButtonB02'], ['Level4_ButtonA02', 'Level4_ButtonB02'],
  ['Level5_ButtonA02', 'Level5_ButtonB01'], ['Level6_ButtonA02', 'Level6_ButtonB01'],
  ['Level7_ButtonA02', 'Level7_ButtonB02'], ['Level8_ButtonA02', 'Level8_ButtonB02'],
];

// Every level won by real taps in a driven page, on a phone-shaped screen at
// a phone's density; the game's log stays free of warnings and errors.
async function playWholeGame(browser) {
  const page = await openPage(browser, { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(url + '?driven');
  const s = await started(page);
  if (!check('a phone-shaped page starts', !s.failed, s.failed)) return;
  await frames(page);
  const rows = await blackRows(page);
  check('the phone-shaped canvas fills the screen too (no black rows)', rows === 0, `${rows} black rows`);
  const logged = [];
  const waitFor = async (name, seconds = 20) => {
    for (let t = 0; t <= seconds; t += 0.25) {
      const d = await dump(page);
      for (const l of d.log) if (l.level !== 'info') logged.push(l.text);
      if (active(d, name)) return d;
      await driver(page, 'wait 0.25');
    }
    return null;
  };
  let taps = 0;
  const tap = (name) => (taps++ % 2 ? mouseTap(page, name) : touchTap(page, name));
  let won = 0;
  for (let i = 0; i < WINNING_CARDS.length; i++) {
    const level = i + 1;
    let ok = true;
    for (const card of WINNING_CARDS[i]) {
      if (!(await waitFor(card))) { ok = check(`level ${level}: ${card} shows`, false); break; }
      await frames(page);
      await tap(card);
      const d = await dump(page);
      if (active(d, card)) { ok = check(`level ${level}: a tap on ${card} takes it`, false); break; }
    }
    if (!ok) break;
    const d = await waitFor('SuccessScreen');
    if (!d || d.prefs.goldEarned !== 50 * level || d.prefs.currentLevel !== level + 1) {
      check(`level ${level} is won`, false, d ? `gold ${d.prefs.goldEarned}, level ${d.prefs.currentLevel}` : 'no success');
      break;
    }
    await frames(page);
    await tap('NextButton');
    won++;
  }
  check('all eight levels are won by taps, then level 2 comes again',
    won === 8 && !!(await waitFor('Level2_ButtonA01')), `${won} won`);
  check('the game logs no warnings or errors on the way', logged.length === 0, logged.slice(0, 3).join(' | '));
  figures.heapAfterWholeGame = await page.evaluate(() => predicaments.stats());
  check('no warnings or errors in the console (whole game)', page.trouble.length === 0, page.trouble.slice(0, 5).join(' | '));
  await page.close();
}

// Hidden tab: the game pauses and saves at once; shown again, it goes on.
async function hideAndShow(browser) {
  const page = await openPage(browser);
  await page.goto(url);
  const s = await started(page);
  figures.firstFrameMs = Math.round(s.firstFrameMs);
  await sleep(500);
  const persistsBefore = await page.evaluate(() => predicaments.persists);
  // Another tab in front hides this one, as on a phone switching apps.
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 })
    .then(() => true, () => false);
  if (!check('bringing another tab forward hides the page', hidden)) return;
  const t1 = (await dump(page)).time;
  await driver(page, 'wait 1');
  const t2 = (await dump(page)).time;
  const persisted = await page.waitForFunction((n) => predicaments.persists > n, { timeout: 2000 }, persistsBefore)
    .then(() => true, () => false);
  check('hidden, the game is paused and saved', t2 === t1 && persisted, `time ${t1} -> ${t2}, saved ${persisted}`);
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 5000 });
  await driver(page, 'wait 1');
  const t3 = (await dump(page)).time;
  check('shown again, the game goes on', t3 > t2 + 0.9, `time ${t2} -> ${t3}`);
  await other.close();
  check('no warnings or errors in the console (real-time run)', page.trouble.length === 0, page.trouble.slice(0, 5).join(' | '));
  await page.close();
}

// What the page says when it cannot run the game.
async function failureMessages(browser) {
  const cases = [
    { name: 'no WebAssembly', expect: /WebAssembly/, before: () => { delete window.WebAssembly; } },
    { name: 'no WebGL', expect: /WebGL/,
      before: () => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
        };
      } },
    { name: 'the pack missing', expect: /data could not be loaded/, pack: true },
  ];
  for (const c of cases) {
    const page = await openPage(browser);
    if (c.before) await page.evaluateOnNewDocument(c.before);
    if (c.pack) {
      await page.setRequestInterception(true);
      page.on('request', (r) => (r.url().endsWith('/game.pack') ? r.respond({ status: 404, body: 'gone' }) : r.continue()));
    }
    await page.goto(url);
    await page.waitForFunction(() => window.predicaments && predicaments.failed, { timeout: 10000 }).catch(() => {});
    const shown = await page.evaluate(() => ({
      text: document.getElementById('message').textContent,
      visible: !document.getElementById('cover').hidden,
    }));
    check(`with ${c.name} the page says so`, shown.visible && c.expect.test(shown.text), shown.text);
    await page.close();
  }
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await launch();
  try {
    // Each part in a context of its own: its saved game starts empty.
    for (const part of [playLevel1AndSaves, hideAndShow, playWholeGame, failureMessages]) {
      const context = await browser.createBrowserContext();
      try {
        await part(context);
      } catch (e) {
        check(part.name, false, e.stack.split('\n').slice(0, 3).join(' '));
      } finally {
        await context.close();
      }
    }
  } finally {
    await browser.close();
  }
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(JSON.stringify(figures));
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
