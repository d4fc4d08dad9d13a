// The web build in a real browser (Debian's chromium, headless, driven through playwright-core): the page loads
// with WebGL 2 at the device pixel ratio (at most 2), Level1 is on screen (a screenshot is kept for a person to
// look at), a lost and restored graphics context draws again, a touch drag on the joystick moves the miner (once
// the tutorial's first camera move has let it go), a game reloaded in the middle of a level comes back with its
// towers as saved, the bot plays that level through the gate, after a browser restart the game opens at the level
// it reached, a save file spoilt in the browser's storage is moved aside and the page says so. On phones from
// 360x800 to 412x915, a tablet and in landscape no HUD element overlaps another or the safe area's insets; a
// second tab never costs progress; refused storage, a save that became a folder and one without a time stamp are
// shown or repaired; a browser without WebGL 2 is told so. It also prints the CPU time of a Level2 frame and its
// WebGL calls.
// The manifest and icons are valid, the game starts offline after one visit (its loading bar never past the
// total), and a first visit over an emulated phone network comes compressed with a truthful loading bar (its size
// and time to the first frame are printed).
// Run by scripts/test-web: node browser_test.js URL CHROMIUM OUT_DIR BUILD_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, executablePath, outDir, buildDir] = process.argv.slice(2);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stackmine-web-profile-'));
const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
// Bot runs fast-forward: every shown frame runs this many 1/60 s frames, so a level takes seconds, not minutes
// (software rendering in a headless browser shows a few frames a second).
const fast = 30;

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail !== undefined ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}

function listen(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  return lines;
}

// The browser on the one profile; `ratio` is the device pixel ratio (bot runs draw at 1, to go faster).
async function launch(ratio) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: ['--no-sandbox'], ...phone, deviceScaleFactor: ratio,
  });
  const page = context.pages()[0] || (await context.newPage());
  return { context, page, lines: listen(page) };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The save files set aside in the page's save folder (the journal files that go aside with one are not counted).
const asideSaves = (page) => page.evaluate(() => FS.readdir('/save').filter(
  (n) => n.startsWith('save.db.corrupt-') && !/-(journal|wal|shm)$/.test(n)));
// What the page shows in place of the game, or over it.
const pageText = (page) => page.evaluate(() => ({
  overlay: document.getElementById('overlay').hidden ? '' : document.getElementById('status').textContent,
  action: document.getElementById('action').hidden ? '' : document.getElementById('action').textContent,
  banner: document.getElementById('banner').hidden ? '' : document.getElementById('bannerText').textContent,
}));

// The save file's entry in the page's IndexedDB, changed by `edit(entry)` (returns the entry to store, or null to
// leave it); resolves to what the entry was (null: none). Runs in a page of the game's origin.
function editStoredSave(page, edit) {
  return page.evaluate((editSource) => new Promise((resolve) => {
    const change = eval(editSource);
    const open = indexedDB.open('/save', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = store.get('/save/save.db');
      get.onsuccess = () => {
        const before = get.result ? { mode: get.result.mode, stamp: get.result.timestamp && +get.result.timestamp } : null;
        const after = change(get.result);
        if (!after) return resolve(before);
        store.put(after, '/save/save.db').onsuccess = () => resolve(before);
      };
    };
    open.onerror = () => resolve(null);
  }), edit.toString());
}

// Waits until `test(lines)` holds, polling the page's console lines.
async function waitFor(lines, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (test(lines)) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  return test(lines);
}

const has = (text) => (lines) => lines.some((l) => l.includes(text));
const brokenTiles = (lines) => lines.filter((l) => l.includes('tile broken:')).length;
const count = (lines, text) => lines.filter((l) => l.includes(text)).length;
const frames = (page) => page.evaluate(() => (typeof Browser === 'undefined' ? 0 : Browser.mainLoop.currentFrameNumber));
const scene = (page) => page.evaluate(() => Module.ccall('stackmine_scene', 'string'));
const position = (page, name) =>
  page.evaluate((n) => Module.ccall('stackmine_position', 'string', ['string'], [n]), name).then((t) =>
    t ? t.split(' ').map(Number) : null);

async function running(page, lines, what) {
  const end = Date.now() + 60000;
  while (Date.now() < end && (await frames(page)) < 30) await new Promise((r) => setTimeout(r, 200));
  return check((await frames(page)) >= 30, what, lines.filter((l) => /error|exit/i.test(l)).join(' | ') || undefined);
}

// "level Level1: 7 towers with 5 4 ... tiles standing (32 of 32), final tower 4", as the bot says on opening.
function levelLines(lines) {
  const re = /level (\w+): \d+ towers with ([\d ]+) tiles standing \((\d+) of (\d+)\)/;
  return lines.map((l) => l.match(re)).filter(Boolean).map((m) => ({
    scene: m[1], standing: m[2].trim().split(/\s+/).map(Number), left: +m[3], built: +m[4],
  }));
}

async function touchDrag(page, from, to, steps) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p[0], y: p[1], id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    const p = [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await new Promise((r) => setTimeout(r, 40));
  }
  await new Promise((r) => setTimeout(r, 600));  // hold: the miner keeps walking
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// --- an installable app: the manifest, its icons and the favicon are served and valid ----------------------
async function installable(browser) {
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  // Every text and width the loading bar shows, on each visit.
  await context.addInitScript(() => {
    window.barShown = [];
    new MutationObserver(() => {
      const status = document.getElementById('status'), fill = document.getElementById('fill');
      const m = status && status.textContent.match(/([\d.]+) of ([\d.]+) MB/);
      if (m) window.barShown.push({ got: +m[1], all: +m[2], width: parseFloat(fill.style.width) || 0, text: m[0] });
    }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const page = await context.newPage();
  const missing = [];
  page.on('response', (r) => { if (r.status() >= 400) missing.push(`${r.status()} ${r.url()}`); });
  await page.goto(url);
  await page.waitForFunction(() => typeof Browser !== 'undefined' && Browser.mainLoop.currentFrameNumber > 5, null,
                             { timeout: 60000 });
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const manifest = await (await fetch(link.href)).json();
    const base = new URL(link.href);
    const icons = await Promise.all((manifest.icons || []).map(async (icon) => {
      const r = await fetch(new URL(icon.src, base));
      const bytes = new Uint8Array(await r.arrayBuffer());
      const view = new DataView(bytes.buffer);
      const png = bytes[1] === 0x50 && bytes[2] === 0x4e && bytes[3] === 0x47;
      return { sizes: icon.sizes, purpose: icon.purpose, ok: r.ok && png &&
               `${view.getUint32(16)}x${view.getUint32(20)}` === icon.sizes };
    }));
    const favicon = await fetch(document.querySelector('link[rel=icon]').href);
    return { manifest, icons, favicon: favicon.ok && favicon.headers.get('Content-Type') === 'image/png' };
  });
  const m = found.manifest;
  const sizes = found.icons.filter((i) => i.ok).map((i) => i.sizes);
  check(m.name && m.start_url && m.display === 'fullscreen' && m.orientation === 'portrait' && m.theme_color &&
        sizes.includes('192x192') && sizes.includes('512x512') && found.icons.every((i) => i.ok) &&
        found.icons.some((i) => i.purpose === 'maskable') && found.favicon && missing.length === 0,
        'the web app manifest is valid, its icons and the favicon exist, and no request fails',
        `${m.display}, ${m.orientation}, icons ${sizes.join(' ')}; ${missing.join(', ') || 'no 404'}`);

  // --- after one visit the service worker has the build: the game starts with the network gone -----------------
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 30000 });
  await context.setOffline(true);
  const lines = listen(page);
  await page.reload();
  await running(page, lines, 'offline, after one visit, the game starts from the service worker');
  // What the worker hands over was decoded when it was stored: its bytes are counted once, against the real sizes.
  const bar = await page.evaluate(() => window.barShown);
  const over = bar.filter((b) => b.got > b.all || b.width > 100);
  check(bar.length > 0 && over.length === 0 && bar[bar.length - 1].got === bar[bar.length - 1].all,
        'served by the service worker, the loading bar never shows more than the total',
        `${bar.length} steps, last "${bar.length ? bar[bar.length - 1].text : ''}"` +
        (over.length ? `; over: ${over.map((b) => b.text).join(', ')}` : ''));
  await context.close();
}

// --- a first visit on a phone's network: what comes down, compressed, and when the first frame shows ----------
async function firstVisit(browser, megabits, latency) {
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency, downloadThroughput: (megabits * 1e6) / 8, uploadThroughput: 750e3 / 8,
  });
  let bytes = 0, lastByte = 0;
  const big = new Set();
  cdp.on('Network.requestWillBeSent', (e) => { if (/index\.(wasm|data)$/.test(e.request.url)) big.add(e.requestId); });
  cdp.on('Network.loadingFinished', (e) => {
    bytes += e.encodedDataLength;
    if (big.has(e.requestId)) lastByte = Date.now() - started;
  });
  const started = Date.now();
  await page.goto(url);
  // The loading bar, sampled: it must not claim everything has arrived while much is still to come.
  const bar = [];
  while (Date.now() - started < 180000 && (await frames(page)) < 1) {
    bar.push({ at: Date.now() - started, width: await page.evaluate(() => parseFloat(document.getElementById('fill').style.width) || 0) });
    await sleep(100);
  }
  const firstFrame = (Date.now() - started) / 1000;
  const full = bar.find((b) => b.width >= 99.5);
  await context.close();
  // How long before the last byte of the .wasm and the content arrived the bar claimed all was there.
  return { bytes, firstFrame, early: full ? Math.max(0, lastByte - full.at) / 1000 : 0 };
}

// --- every screen: phones, a tablet, landscape ---------------------------------------------------------------
// Insets as such screens have them (a notch or a camera hole at the top, the home bar at the bottom).
const devices = [
  { name: 'phone-390x844', viewport: { width: 390, height: 844 }, ratio: 3, touch: true, insets: { top: 47, bottom: 34 } },
  { name: 'phone-360x800', viewport: { width: 360, height: 800 }, ratio: 2.6, touch: true, insets: { top: 28 } },
  { name: 'phone-412x915', viewport: { width: 412, height: 915 }, ratio: 2.6, touch: true, insets: { top: 32, bottom: 24 } },
  { name: 'tablet-768x1024', viewport: { width: 768, height: 1024 }, ratio: 2, touch: true, insets: { top: 24, bottom: 20 },
    quality: 'low' },
  { name: 'phone-landscape-844x390', viewport: { width: 844, height: 390 }, ratio: 3, touch: true,
    insets: { left: 47, right: 47, bottom: 21 }, turn: true },
  { name: 'desktop-landscape-1280x720', viewport: { width: 1280, height: 720 }, ratio: 1, touch: false, insets: {} },
];
// Shown one at a time over the rest (panels, the level's end, the first hint): they may cover the plates.
const alone = /Panel$|^LevelComplete$|^TutorialIcon$/;

async function screenFit(browser, device) {
  const context = await browser.newContext({ viewport: device.viewport, deviceScaleFactor: device.ratio,
                                             hasTouch: device.touch, isMobile: device.touch });
  const page = await context.newPage();
  const lines = listen(page);
  const insets = { top: 0, right: 0, bottom: 0, left: 0, ...device.insets };
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await page.goto(device.quality ? `${url}?quality=${device.quality}` : url);
  await running(page, lines, `${device.name}: the game runs`);
  if (device.quality) {
    const scale = await page.evaluate(() => Module._stackmine_render_scale());
    check(Math.abs(scale - 0.6) < 1e-3, `${device.name}: ?quality=low draws the 3D picture at 60 %`, scale.toFixed(2));
  }
  await page.waitForTimeout(2500);  // past the fade-in
  const shot = path.join(outDir, `${device.name}.png`);
  await page.screenshot({ path: shot });
  const seen = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { canvas: { left: r.left, top: r.top, width: r.width, height: r.height },
             turn: getComputedStyle(document.getElementById('turn')).display !== 'none',
             rects: Module.ccall('stackmine_placed_rects', 'string').trim().split('\n').filter(Boolean).map((l) => {
               const [name, shown, x, y, w, h] = l.split(' ');
               return { name, shown: shown === '1', x: +x, y: +y, w: +w, h: +h };
             }) };
  });
  if (device.turn) {
    check(seen.turn, `${device.name}: a phone on its side is asked to turn upright`, shot);
  } else {
    check(!seen.turn, `${device.name}: no prompt to turn the screen`);
    if (!device.touch) {
      const centred = Math.abs(seen.canvas.left * 2 + seen.canvas.width - device.viewport.width) < 2;
      check(centred && Math.abs(seen.canvas.width - device.viewport.height * 9 / 16) < 2,
            `${device.name}: a desktop's wide window shows the game as a centred 9:16 column`, JSON.stringify(seen.canvas));
    }
  }
  // The safe area over the canvas, CSS pixels; 0.5 px of slack for rounding.
  const c = seen.canvas;
  const safe = { left: Math.max(insets.left - c.left, 0), top: Math.max(insets.top - c.top, 0),
                 right: c.width - Math.max(insets.right - (device.viewport.width - c.left - c.width), 0),
                 bottom: c.height - Math.max(insets.bottom - (device.viewport.height - c.top - c.height), 0) };
  const outside = seen.rects.filter((r) => r.x < safe.left - 0.5 || r.y < safe.top - 0.5 ||
                                           r.x + r.w > safe.right + 0.5 || r.y + r.h > safe.bottom + 0.5);
  const plates = seen.rects.filter((r) => !alone.test(r.name));
  const overlaps = [];
  for (let i = 0; i < plates.length; i++)
    for (let j = i + 1; j < plates.length; j++) {
      const a = plates[i], b = plates[j];
      const x = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x), y = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
      if (x > 0.5 && y > 0.5) overlaps.push(`${a.name}/${b.name} by ${x.toFixed(0)}x${y.toFixed(0)} px`);
    }
  check(seen.rects.length >= 8 && outside.length === 0 && overlaps.length === 0,
        `${device.name}: no HUD element overlaps another or the safe area's insets`,
        `${seen.rects.length} elements; ${overlaps.join(', ') || 'no overlap'}; ` +
        `${outside.map((r) => `${r.name} at ${r.x},${r.y} ${r.w}x${r.h}`).join(', ') || 'all inside'}; ${shot}`);
  await context.close();
}

// --- two tabs on one save: the second waits and takes over; the first stops -------------------------------
async function twoTabs() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stackmine-web-tabs-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath, headless: true, args: ['--no-sandbox'], ...phone, deviceScaleFactor: 1,
  });
  const a = context.pages()[0] || (await context.newPage());
  const aLines = listen(a);
  await a.goto(`${url}?autoplay=1&fast=${fast}`);
  await waitFor(aLines, (l) => brokenTiles(l) >= 4, 120);
  const b = await context.newPage();
  const bLines = listen(b);
  await b.goto(`${url}?autoplay=1&fast=1`);
  // The page has megabytes to load before it can say so: wait for its message, not a fixed time.
  let waiting = await pageText(b);
  for (let i = 0; i < 60 && !/open in another tab/.test(waiting.overlay); i++) {
    await b.waitForTimeout(500);
    waiting = await pageText(b);
  }
  check(/open in another tab/.test(waiting.overlay) && waiting.action === 'Play here' && (await frames(b)) === 0,
        'a second tab does not run the game: it says where it is open and offers to play here', waiting.overlay);
  await b.tap('#canvas').catch(() => {});  // a touch on the waiting tab changes nothing
  await b.click('#action');
  await waitFor(bLines, (l) => levelLines(l).length > 0, 60);
  const aBroken = brokenTiles(aLines);
  const aFrames = await frames(a);
  await a.waitForTimeout(500);
  const aStopped = (await frames(a)) === aFrames;
  const aText = await pageText(a);
  const opened = levelLines(bLines)[0];
  check(aStopped && /another tab/.test(aText.overlay), 'the tab taken over stops and says the game went on elsewhere',
        aText.overlay);
  check(opened && opened.scene === 'Level1' && opened.left === opened.built - aBroken,
        'the tab that takes over goes on from the first tab\'s progress',
        opened ? `${opened.left} of ${opened.built} tiles standing, the first tab broke ${aBroken}` : bLines.slice(-5).join(' | '));
  await context.close();
  fs.rmSync(dir, { recursive: true, force: true });
}

// --- where two pages run anyway (no Web Locks), an older save never replaces a newer one: the page that read
// the older one stops at its next copy (as hiding or leaving the page makes one) ------------------------------
async function staleCopy(browser) {
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
  const a = await context.newPage();
  const aLines = listen(a);
  await a.goto(`${url}?autoplay=1&fast=${fast}`);
  await waitFor(aLines, (l) => brokenTiles(l) >= 2, 120);
  const b = await context.newPage();
  await b.goto(url);
  await b.waitForFunction(() => Module.saveLoaded === true, null, { timeout: 60000 });
  await a.bringToFront();  // the newer page plays on in front; a page in the background pauses, as on a phone
  const bBroken = brokenTiles(aLines);
  await waitFor(aLines, (l) => brokenTiles(l) >= bBroken + 3, 120);
  await a.evaluate(() => Browser.mainLoop.pause());
  await a.waitForTimeout(300);
  const aBroken = brokenTiles(aLines);
  await b.evaluate(() => new Promise((resolve) => Module.syncSave(resolve)));  // as hiding or leaving the page does
  const bText = await pageText(b);
  await b.close();
  aLines.length = 0;
  await a.goto(`${url}?autoplay=1&fast=1`);
  await waitFor(aLines, (l) => levelLines(l).length > 0, 60);
  const back = levelLines(aLines)[0];
  check(back && back.left === back.built - aBroken && /another tab/.test(bText.overlay),
        'a page holding an older save does not copy it over a newer one, and says so',
        back ? `${back.left} of ${back.built} standing after ${aBroken} broken (the older page knew ${bBroken}); "${bText.overlay}"` : '');
  await context.close();
}

// --- storage that refuses every write: the game plays on and the page says progress is not kept ------------
async function refusedStorage(browser) {
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  await context.addInitScript(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  });
  const page = await context.newPage();
  const lines = listen(page);
  await page.goto(`${url}?autoplay=1&fast=${fast}`);
  await waitFor(lines, (l) => brokenTiles(l) >= 1, 120);
  await page.waitForTimeout(500);
  const text = await pageText(page);
  check(/cannot be kept/.test(text.banner) && (await frames(page)) > 30,
        'refused storage: the game plays on and a banner says progress cannot be kept', text.banner);
  await context.close();
}

// --- a saved entry that became a folder, and one that lost its time stamp, are repaired or set aside ---------
async function repairedEntries(browser) {
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  const page = await context.newPage();
  let lines = listen(page);
  await page.goto(`${url}missing-page`);  // the game's origin, without the game
  await editStoredSave(page, () => ({ timestamp: new Date(), mode: 16877 }));  // a folder where the save file was
  await page.goto(`${url}?autoplay=1&fast=${fast}`);
  await waitFor(lines, (l) => brokenTiles(l) >= 3, 120);
  await page.evaluate(() => Browser.mainLoop.pause());
  await page.waitForTimeout(500);
  const broken = brokenTiles(lines);
  const text = await pageText(page);
  const aside = await asideSaves(page);
  await page.goto(`${url}missing-page`);
  await page.waitForTimeout(300);
  const entry = await editStoredSave(page, (e) => {
    if (!e) return null;
    delete e.timestamp;  // as a browser's storage clean-up or another program might leave it
    return e;
  });
  check(/set aside/.test(text.banner) && aside.length === 1 && entry && (entry.mode & 0o170000) === 0o100000,
        'a save file that became a folder is set aside, the page says so, and the game saves again',
        `${aside.join(', ')}; stored save mode ${entry && entry.mode.toString(8)}; "${text.banner}"`);
  lines.length = 0;
  await page.goto(`${url}?autoplay=1&fast=1`);
  await waitFor(lines, (l) => levelLines(l).length > 0, 60);
  const back = levelLines(lines)[0];
  check(back && back.left === back.built - broken, 'a saved entry without a time stamp is kept, not dropped',
        back ? `${back.left} of ${back.built} tiles standing, ${broken} were broken` : lines.slice(-5).join(' | '));
  await context.close();
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });

  // --- a fresh browser: the page, WebGL 2, Level1 on screen, touch ---------------------------------------
  let { context, page, lines } = await launch(3);
  await page.goto(url);
  await running(page, lines, 'the page loads and the game runs frames');
  const gl = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const ctx = typeof GLctx === 'undefined' ? null : GLctx;
    return { webgl2: !!ctx && ctx instanceof WebGL2RenderingContext, version: ctx ? ctx.getParameter(ctx.VERSION) : '',
             width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
             ratio: window.devicePixelRatio };
  });
  check(gl.webgl2, 'WebGL 2 is on', gl.version);
  check(gl.cssHeight === phone.viewport.height && gl.cssHeight > gl.cssWidth, 'the canvas fills a portrait viewport',
        `${gl.cssWidth}x${gl.cssHeight} css px`);
  const canvasRatio = Math.min(gl.ratio, 2);
  check(gl.width === Math.floor(gl.cssWidth * canvasRatio) && gl.height === Math.floor(gl.cssHeight * canvasRatio),
        'the canvas has the device pixel ratio, at most 2', `${gl.width}x${gl.height} px at ${gl.ratio}`);
  check((await scene(page)) === 'Level1', 'a fresh save opens Level1', await scene(page));

  await page.waitForTimeout(2500);  // past the fade-in
  const shot = path.join(outDir, 'level1.png');
  await page.screenshot({ path: shot });
  check(fs.statSync(shot).size > 30000, 'a Level1 screenshot with something on it', shot);

  // A phone takes the graphics context from a page in the background, and gives it back.
  await page.evaluate(() => { window.loseGl = GLctx.getExtension('WEBGL_lose_context'); window.loseGl.loseContext(); });
  await page.waitForTimeout(500);
  const lostText = (await pageText(page)).overlay;
  await page.evaluate(() => window.loseGl.restoreContext());
  await page.waitForTimeout(2000);
  const restored = path.join(outDir, 'level1-restored.png');
  await page.screenshot({ path: restored });
  check(/graphics/.test(lostText) && fs.statSync(restored).size > 30000 && !(await pageText(page)).overlay,
        'a lost graphics context is announced, and once restored the game draws again',
        `"${lostText}", ${restored} ${fs.statSync(restored).size} bytes`);

  const { width, height } = phone.viewport;
  const drag = () => touchDrag(page, [width * 0.5, height * 0.78], [width * 0.5, height * 0.6], 10);
  // A new player's first touch starts the tutorial: the camera visits the factory for two seconds of game time,
  // and the stick walks the miner once it is back (the finger still down, or the next touch). The miner may
  // reach a tower on the way, so what counts is how far it got from where it stood.
  const start = await position(page, 'Player');
  let moved = 0;
  for (let attempt = 0; attempt < 5 && moved <= 0.5; attempt++) {
    await drag();
    const now = await position(page, 'Player');
    moved = start && now ? Math.hypot(now[0] - start[0], now[2] - start[2]) : 0;
    if (moved <= 0.5) await page.waitForTimeout(1500);
  }
  check(moved > 0.5, 'a touch drag on the joystick moves the miner', `${moved.toFixed(2)} world units`);

  await context.close();

  // --- a browser restart; the bot mines part of Level1; a reload in the middle keeps the towers as saved ------
  ({ context, page, lines } = await launch(1));
  await page.goto(`${url}?autoplay=1&fast=${fast}`);
  await running(page, lines, 'the bot starts in the page');
  await waitFor(lines, (l) => count(l, 'tile broken:') >= 5, 120);
  // Freeze the game where it is, and give the last write's copy to IndexedDB a moment.
  await page.evaluate(() => Browser.mainLoop.pause());
  await page.waitForTimeout(300);
  const broken = count(lines, 'tile broken:');
  const opened = levelLines(lines)[0];
  check(broken >= 5 && opened && opened.scene === 'Level1', 'the bot mines Level1', `${broken} tiles broken`);

  lines.length = 0;
  await page.goto(`${url}?autoplay=1&levels=1&fast=${fast}`);
  await waitFor(lines, (l) => levelLines(l).length > 0, 60);
  const back = levelLines(lines)[0];
  check(back && opened && back.scene === 'Level1' && back.left === opened.built - broken,
        'after a reload the level and its towers are as saved',
        back ? `${back.scene}, ${back.left} of ${back.built} tiles standing, ${broken} were broken` : lines.slice(-5).join(' | '));

  // --- the bot plays the level through the gate -----------------------------------------------------------
  await waitFor(lines, has('stackmine: exit'), 240);
  const order = ['gate shown', 'walked into the gate', 'screen faded out', 'level changed: Level2', 'stackmine: exit 0'];
  let at = -1;
  const inOrder = order.every((text) => (at = lines.findIndex((l, i) => i > at && l.includes(text))) >= 0);
  check(inOrder, 'the bot plays Level1 through the gate to Level2 and the run ends well',
        inOrder ? undefined : lines.slice(-8).join(' | '));
  await page.waitForTimeout(300);
  await context.close();

  // --- a browser restart: the game opens at the level it reached ------------------------------------------
  ({ context, page, lines } = await launch(1));
  await page.goto(url);
  await running(page, lines, 'the page runs again after a browser restart');
  check((await scene(page)) === 'Level2', 'after a browser restart the game goes on at Level2', await scene(page));

  // --- a figure, not a check: the CPU time of a Level2 frame while the bot mines in real time ---------------
  lines.length = 0;
  await page.goto(`${url}?autoplay=1`);
  await running(page, lines, 'the bot plays Level2 in real time');
  if (await waitFor(lines, (l) => count(l, 'tile broken:') >= 2, 120)) {
    const ms = await page.evaluate(async () => {
      const times = [];
      const run = Browser.mainLoop.runIter;
      Browser.mainLoop.runIter = function (func) {
        const start = performance.now();
        run.call(this, func);
        times.push(performance.now() - start);
      };
      await new Promise((r) => setTimeout(r, 60000));
      Browser.mainLoop.runIter = run;
      times.sort((a, b) => a - b);
      const at = (q) => times[Math.min(times.length - 1, Math.floor(times.length * q))];
      return { frames: times.length, median: at(0.5), p90: at(0.9), p99: at(0.99), worst: times[times.length - 1] };
    });
    // WebGL calls a frame, counted after the timing so that counting them costs the timed frames nothing.
    const glCalls = await page.evaluate(async () => {
      const proto = WebGL2RenderingContext.prototype;
      const originals = {};
      let calls = 0;
      for (const name of Object.getOwnPropertyNames(proto)) {
        const method = Object.getOwnPropertyDescriptor(proto, name).value;
        if (typeof method !== 'function' || name === 'constructor') continue;
        originals[name] = method;
        proto[name] = function (...args) { calls++; return method.apply(this, args); };
      }
      const start = Browser.mainLoop.currentFrameNumber;
      const end = Date.now() + 20000;
      while (Browser.mainLoop.currentFrameNumber < start + 60 && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
      const frames = Browser.mainLoop.currentFrameNumber - start;
      Object.assign(proto, originals);
      return frames > 0 ? calls / frames : 0;
    });
    console.log(`figure: Level2 page frame over 60 s of the bot mining, main-thread CPU (${ms.frames} frames): ` +
                `median ${ms.median.toFixed(2)} ms, 90th percentile ${ms.p90.toFixed(2)} ms, ` +
                `99th ${ms.p99.toFixed(2)} ms, worst ${ms.worst.toFixed(1)} ms; ${glCalls.toFixed(0)} WebGL calls a frame`);
  }

  // --- a save file spoilt in the browser's storage is moved aside, and the game starts afresh --------------
  await page.goto(`${url}missing-page`);  // the game leaves (and saves); a page of the same origin stays
  await page.waitForTimeout(500);
  const spoilt = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/save');
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = store.get('/save/save.db');
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry) return resolve(false);
        entry.contents = new TextEncoder().encode('not a database at all, but long enough to have a header');
        entry.timestamp = new Date();
        store.put(entry, '/save/save.db').onsuccess = () => resolve(true);
      };
    };
    open.onerror = () => resolve(false);
  }));
  lines.length = 0;
  await page.goto(url);
  await running(page, lines, 'the game starts over a spoilt save');
  const aside = await asideSaves(page);
  check(spoilt && has('moved it aside')(lines) && aside.length === 1 && (await scene(page)) === 'Level1',
        'a spoilt save in the browser storage is moved aside and the game starts at Level1',
        `${aside.join(', ')}; ${lines.filter((l) => l.includes('unreadable')).join(' | ')}`);
  const spoiltBanner = (await pageText(page)).banner;
  check(/set aside/.test(spoiltBanner), 'the page tells the player the spoilt save was set aside', spoiltBanner);
  await context.close();

  const browser = await chromium.launch({ executablePath, headless: true, args: ['--no-sandbox'] });
  for (const device of devices) await screenFit(browser, device);
  await twoTabs();
  await staleCopy(browser);
  await refusedStorage(browser);
  await repairedEntries(browser);
  await installable(browser);
  const raw = ['index.html', 'index.js', 'index.wasm', 'index.data'].reduce((n, f) => n + fs.statSync(path.join(buildDir, f)).size, 0);
  const slow = await firstVisit(browser, 1.6, 150);
  const fastNet = await firstVisit(browser, 9, 60);
  console.log(`figure: a first visit downloads ${(slow.bytes / 1048576).toFixed(2)} MB compressed ` +
              `(the build is ${(raw / 1048576).toFixed(2)} MB); first frame after ${slow.firstFrame.toFixed(1)} s ` +
              `at 1.6 Mbit/s (150 ms latency), ${fastNet.firstFrame.toFixed(1)} s at 9 Mbit/s (60 ms)`);
  check(slow.bytes < raw * 0.5, 'the host sends the build compressed', `${slow.bytes} of ${raw} bytes`);
  check(slow.early < 0.5, 'the loading bar reaches the end only when the last byte has come',
        `full ${slow.early.toFixed(1)} s before the last byte`);
  await browser.close();

  // --- a browser without WebGL 2 gets a message saying so, and no game ---------------------------------------
  const plain = await chromium.launch({ executablePath, headless: true, args: ['--no-sandbox', '--disable-3d-apis'] });
  const bare = await plain.newPage();
  await bare.goto(url);
  await bare.waitForTimeout(1000);
  const message = await bare.evaluate(() => document.getElementById('status').textContent);
  const loaded = await bare.evaluate(() => typeof Browser !== 'undefined');
  check(/needs WebGL 2/.test(message) && !loaded, 'without WebGL 2 the page says so and loads no game', message);
  await plain.close();

  fs.rmSync(profile, { recursive: true, force: true });
  console.log(failures === 0 ? 'web: all browser checks passed' : `web: ${failures} browser check(s) failed`);
  process.exit(failures === 0 ? 0 : 1);
})().catch((e) => {
  console.error('web: the browser test broke off:', e);
  process.exit(1);
});
