// The web build in a real browser (Debian's chromium, headless, driven through playwright-core): the page loads
// with WebGL 2 at the device pixel ratio, Level1 is on screen (a screenshot is kept for a person to look at), a
// touch drag on the joystick moves the miner (once the tutorial's first camera move has let it go), a game reloaded in the middle of a level comes back with its towers
// as saved, the bot plays that level through the gate, after a browser restart the game opens at the level it
// reached, a save file spoilt in the browser's storage is moved aside, and a browser without WebGL 2 is told so.
// It also prints the CPU time of a Level2 frame. Run by scripts/test-web: node browser_test.js URL CHROMIUM OUT_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, executablePath, outDir] = process.argv.slice(2);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stackmine-web-profile-'));
const phone = { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true };
// Bot runs fast-forward: every shown frame runs this many 1/60 s frames, so a level takes seconds, not minutes
// (software rendering in a headless browser shows a few frames a second).
const fast = 30;

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail !== undefined ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}

// The browser on the one profile; `ratio` is the device pixel ratio (bot runs draw at 1, to go faster).
async function launch(ratio) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: ['--no-sandbox'], ...phone, deviceScaleFactor: ratio,
  });
  const page = context.pages()[0] || (await context.newPage());
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  return { context, page, lines };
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

(async () => {
  fs.mkdirSync(outDir, { recursive: true });

  // --- a fresh browser: the page, WebGL 2, Level1 on screen, touch ---------------------------------------
  let { context, page, lines } = await launch(2);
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
  check(gl.width === Math.floor(gl.cssWidth * gl.ratio) && gl.height === Math.floor(gl.cssHeight * gl.ratio),
        'the canvas has the device pixel ratio', `${gl.width}x${gl.height} px at ${gl.ratio}`);
  check((await scene(page)) === 'Level1', 'a fresh save opens Level1', await scene(page));

  await page.waitForTimeout(2500);  // past the fade-in
  const shot = path.join(outDir, 'level1.png');
  await page.screenshot({ path: shot });
  check(fs.statSync(shot).size > 30000, 'a Level1 screenshot with something on it', shot);

  const { width, height } = phone.viewport;
  const drag = () => touchDrag(page, [width * 0.5, height * 0.78], [width * 0.5, height * 0.6], 10);
  // A new player's first touch starts the tutorial: the camera visits the factory for two seconds of game time
  // and holds the miner meanwhile. Then the stick walks it, as the player finds on touching again.
  await drag();
  let moved = 0;
  for (let attempt = 0; attempt < 5 && moved <= 0.5; attempt++) {
    await page.waitForTimeout(1500);
    const before = await position(page, 'Player');
    await drag();
    const after = await position(page, 'Player');
    moved = before && after ? Math.hypot(after[0] - before[0], after[2] - before[2]) : 0;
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
      while (times.length < 120) await new Promise((r) => setTimeout(r, 50));
      Browser.mainLoop.runIter = run;
      times.sort((a, b) => a - b);
      return { median: times[times.length >> 1], p90: times[Math.floor(times.length * 0.9)] };
    });
    console.log(`figure: Level2 frame with the bot mining, main-thread CPU: median ${ms.median.toFixed(2)} ms, ` +
                `90th percentile ${ms.p90.toFixed(2)} ms`);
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
  const aside = await page.evaluate(() => FS.readdir('/save').filter((n) => n.startsWith('save.db.corrupt-')));
  check(spoilt && has('moved it aside')(lines) && aside.length === 1 && (await scene(page)) === 'Level1',
        'a spoilt save in the browser storage is moved aside and the game starts at Level1',
        `${aside.join(', ')}; ${lines.filter((l) => l.includes('unreadable')).join(' | ')}`);
  await context.close();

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
