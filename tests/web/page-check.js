// The player's page in a real browser (Debian's headless Chromium through playwright-core) against
// a loopback server of the site: the title appears as the headless player draws it (every pixel
// that stands still in its frames), its sound is the headless mix, a click starts the game, F5
// saves, the save survives a reload of the page and F9 brings the saved picture back; a tap starts
// the game as a click does; a game folder picked from the disk plays, and a folder that is not a
// game is refused in the desktop player's words; the saves go out as a zip and come back from it.
// Usage: node page-check.js SITE_DIR REFERENCE_DIR BROWSER
//   REFERENCE_DIR holds the headless player's title frames (title-*.png) and its sound.wav.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const [siteDir, referenceDir, browserPath] = process.argv.slice(2);
const kRate = 44100;
const kBufferFrames = 11025;
const kTitleStartButton = [320, 203];  // picture pixels

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.json': 'application/json', '.txt': 'text/plain'};

// A static server, as python3 -m http.server would be: no isolation headers of its own.
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The samples of a 16-bit stereo PCM WAV file.
function samplesOf(bytes) {
  for (let at = 12; at + 8 <= bytes.length;) {
    const size = bytes.readUInt32LE(at + 4);
    if (bytes.toString('latin1', at, at + 4) === 'data') {
      const data = Buffer.from(bytes.subarray(at + 8, at + 8 + size));
      return new Int16Array(data.buffer, data.byteOffset, data.length >> 1);
    }
    at += 8 + size + (size & 1);
  }
  throw new Error('a WAV file without a data chunk');
}

// Where, at a whole buffer, the page's sound holds the stretch of the headless mix that starts at
// the buffer fromBuffer and lasts frames; -1 when nowhere.
function findStretch(page, headless, fromBuffer, frames) {
  const want = headless.subarray(fromBuffer * kBufferFrames * 2, (fromBuffer * kBufferFrames + frames) * 2);
  for (let at = 0; (at * kBufferFrames + frames) * 2 <= page.length; ++at) {
    const base = at * kBufferFrames * 2;
    let same = true;
    for (let i = 0; i < want.length && same; ++i) same = page[base + i] === want[i];
    if (same) return at;
  }
  return -1;
}

// A zip of one file, as a hostile one may name it; deflated as desktop zip tools write it, or stored.
function zipOf(name, text, deflate) {
  const nameBytes = Buffer.from(name);
  const plain = Buffer.from(text);
  const data = deflate ? zlib.deflateRawSync(plain) : plain;
  const method = deflate ? 8 : 0;
  const local = Buffer.alloc(30);
  local.writeUInt32LE(0x04034B50, 0);
  local.writeUInt16LE(method, 8);
  local.writeUInt32LE(data.length, 18);
  local.writeUInt32LE(plain.length, 22);
  local.writeUInt16LE(nameBytes.length, 26);
  const entry = Buffer.alloc(46);
  entry.writeUInt32LE(0x02014B50, 0);
  entry.writeUInt16LE(method, 10);
  entry.writeUInt32LE(data.length, 20);
  entry.writeUInt32LE(plain.length, 24);
  entry.writeUInt16LE(nameBytes.length, 28);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054B50, 0);
  end.writeUInt16LE(1, 8);
  end.writeUInt16LE(1, 10);
  end.writeUInt32LE(46 + nameBytes.length, 12);
  end.writeUInt32LE(30 + nameBytes.length + data.length, 16);
  return Buffer.concat([local, nameBytes, data, entry, nameBytes, end]);
}

// The processor time the browser's processes of this run (those of its profile) spend while
// the step runs, in seconds.
let profileDir = '';
async function cpuSeconds(step) {
  const ticks = () => {
    let total = 0;
    for (const pid of fs.readdirSync('/proc').filter((n) => /^[0-9]+$/.test(n))) {
      try {
        if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1').includes(profileDir)) continue;
        const fields = fs.readFileSync(`/proc/${pid}/stat`, 'latin1').split(') ')[1].split(' ');
        total += Number(fields[11]) + Number(fields[12]);
      } catch (e) { /* gone */ }
    }
    return total;
  };
  const before = ticks();
  await step();
  return (ticks() - before) / 100;  // clock ticks of 10 ms
}

const failures = [];
function check(ok, what) {
  console.error(`page-check: ${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
}

async function main() {
  const {chromium} = require('playwright-core');
  const server = await serve(path.resolve(siteDir));
  const url = `http://127.0.0.1:${server.address().port}/?test=1`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qvplay-chromium-'));
  profileDir = profile;
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, args, viewport: {width: 1000, height: 700},
    hasTouch: true});
  try {
    await context.addInitScript(() => {
      // A gamepad the check holds in window.qvTestPad ({buttons: [indexes held]}), and a count of
      // the page's requests for full screen.
      navigator.getGamepads = () => {
        const pad = window.qvTestPad;
        if (!pad) return [null];
        const buttons = Array.from({length: 17}, (_, i) => ({pressed: pad.buttons.includes(i), value: 0}));
        return [{index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons}];
      };
      window.qvFullScreenRequests = 0;
      const request = Element.prototype.requestFullscreen;
      Element.prototype.requestFullscreen = function (...args) {
        ++window.qvFullScreenRequests;
        return request.apply(this, args);
      };
    });
    const page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (e) => console.error('page-check: page error: ' + e.message));
    await run(page, url);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// The canvas as RGB565, which the page drew from the engine's picture.
async function picture(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const out = new Array(rgba.length / 4);
    for (let i = 0; i < out.length; ++i) {
      out[i] = ((rgba[4 * i] >> 3) << 11) | ((rgba[4 * i + 1] >> 2) << 5) | (rgba[4 * i + 2] >> 3);
    }
    return out;
  });
}

// A PNG of the headless player as RGB565, decoded by the browser.
async function decodePng(page, file) {
  const data = 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  return page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.width;
    canvas.height = img.height;
    const c = canvas.getContext('2d');
    c.drawImage(img, 0, 0);
    const rgba = c.getImageData(0, 0, img.width, img.height).data;
    const out = new Array(rgba.length / 4);
    for (let i = 0; i < out.length; ++i) {
      out[i] = ((rgba[4 * i] >> 3) << 11) | ((rgba[4 * i + 1] >> 2) << 5) | (rgba[4 * i + 2] >> 3);
    }
    return out;
  }, data);
}

function differing(a, b, mask) {
  let n = 0;
  for (let i = 0; i < a.length; ++i) if ((!mask || mask[i]) && a[i] !== b[i]) ++n;
  return n;
}

async function waitFor(page, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const shown = await picture(page);
    if (test(shown)) return shown;
    if (Date.now() > end) return null;
    await page.waitForTimeout(250);
  }
}

async function at(page, x, y) {
  const box = await page.locator('#picture').boundingBox();
  return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
}

async function run(page, url) {
  // The title as the headless player draws it: the pixels that stand still across its frames.
  await page.goto(url);
  await page.waitForFunction(() => window.qvplayTest !== undefined, null, {timeout: 60000});
  const frames = [];
  for (const name of fs.readdirSync(referenceDir).filter((f) => /^title-.*\.png$/.test(f)).sort()) {
    frames.push(await decodePng(page, path.join(referenceDir, name)));
  }
  if (frames.length === 0) throw new Error(`no title-*.png in ${referenceDir}`);
  const still = frames[0].map((p, i) => frames.every((f) => f[i] === p));
  const stillCount = still.filter((s) => s).length;
  const title = await waitFor(page, (shown) => differing(shown, frames[0], still) === 0, 60000);
  check(title !== null && stillCount > 640 * 480 / 2,
        `the title shows as the headless player draws it (${stillCount} still pixels compared)`);

  // The sound so far: the logo's sound and the title's music as in the headless mix. The joins of
  // the buffers are counted over a quiet stretch: this check's own reads of the picture hold up
  // the page's thread.
  const joinsBefore = await page.evaluate(() => window.qvplayTest.audioJoins());
  await page.waitForTimeout(3000);
  const joinsAfter = await page.evaluate(() => window.qvplayTest.audioJoins());
  const played = samplesOf(Buffer.from(await page.evaluate(() => Array.from(window.qvplayTest.playedWav()))));
  const headless = samplesOf(fs.readFileSync(path.join(referenceDir, 'sound.wav')));
  const logo = findStretch(played, headless, 8, kRate);            // from 2 s, a second
  const music = findStretch(played, headless, 29, 2 * kRate);      // from 7.25 s, two seconds
  check(logo >= 0 && music >= 0,
        `the page played the headless mix (the logo's sound at buffer ${logo}, the music at ${music})`);
  const joins = {};
  for (const name of Object.keys(joinsAfter)) joins[name] = joinsAfter[name] - joinsBefore[name];
  check(joins.buffers >= 8 && joins.gaps === 0 && joins.underruns === 0,
        `each buffer starts where the one before ends (${joins.buffers} joins, ${joins.gaps} gaps, ` +
            `${joins.underruns} underruns)`);

  // A click on the start button leaves the title for the first page.
  const start = await at(page, ...kTitleStartButton);
  await page.mouse.move(...start);
  await page.mouse.click(...start);
  const left = await waitFor(page, (shown) => differing(shown, title || frames[0]) > 640 * 480 / 4, 20000);
  check(left !== null, 'a click on the start button starts the game');
  await page.waitForTimeout(6000);
  // The page as it stands still (the sea and the cursor move) is what F5 saves.
  const {shown: firstPage, still: pageStill} = await stillPicture(page);
  await page.keyboard.press('F5');
  await page.waitForTimeout(2000);

  // After a reload, F9 brings the saved page back.
  await page.reload();
  await page.waitForFunction(() => window.qvplayTest !== undefined, null, {timeout: 60000});
  const again = await waitFor(page, (shown) => differing(shown, frames[0], still) === 0, 60000);
  check(again !== null, 'the title shows again after the reload');
  await page.keyboard.press('F9');
  let least = 640 * 480;
  const loaded = await waitFor(page, (shown) => {
    least = Math.min(least, differing(shown, firstPage, pageStill));
    return least === 0;
  }, 20000);
  check(loaded !== null, `F9 after the reload brings back the page saved by F5 (${least} pixels differ)`);

  // The saves exported as a zip come back by importing it; a zip naming a file outside the saves
  // is refused and writes nothing.
  const saves = await page.evaluate(async () => {
    const folder = '/saves/qvplay/' + Module.FS.readdir('/saves/qvplay').find((n) => n[0] !== '.');
    const file = folder + '/qsave.dat';
    const before = Array.from(Module.FS.readFile(file));
    const zip = await window.qvSaves.exportZip().arrayBuffer();
    Module.FS.unlink(file);
    const count = await window.qvSaves.importZip(zip);
    const after = Array.from(Module.FS.readFile(file));
    return {count, same: before.length > 0 && before.join() === after.join()};
  });
  check(saves.same && saves.count > 1, `the exported saves import again (${saves.count} files)`);
  const refused = await page.evaluate(async (bytes) => {
    try {
      await window.qvSaves.importZip(new Uint8Array(bytes).buffer);
      return 'imported';
    } catch (e) {
      let written = false;
      try { written = Module.FS.stat('/saves/escaped.txt') !== null; } catch (_) { /* none */ }
      return written ? 'written' : e.message;
    }
  }, Array.from(zipOf('../escaped.txt', 'out', false)));
  check(refused.includes('outside the saves'), `a zip naming ../escaped.txt is refused: ${refused}`);
  const text = 'a note kept with the saves\n'.repeat(200);
  const inflated = await page.evaluate(async (bytes) => {
    await window.qvSaves.importZip(new Uint8Array(bytes).buffer);
    return new TextDecoder().decode(Module.FS.readFile('/saves/qvplay/notes/deflated.txt'));
  }, Array.from(zipOf('notes/deflated.txt', text, true)));
  check(inflated === text, `a zip of deflated entries imports (${inflated.length} of ${text.length} bytes)`);

  // A tap starts the game from the title as a click does.
  await page.reload();
  await page.waitForFunction(() => window.qvplayTest !== undefined, null, {timeout: 60000});
  const shownAgain = await waitFor(page, (shown) => differing(shown, frames[0], still) === 0, 60000);
  await page.touchscreen.tap(...await at(page, ...kTitleStartButton));
  const tapped = await waitFor(page, (shown) => differing(shown, shownAgain || frames[0]) > 640 * 480 / 4, 20000);
  check(tapped !== null, 'a tap on the start button starts the game');

  // The music item through qvplayTest.menu, then through the menu bar by the mouse: each turns
  // its check mark over.
  const musicItem = '#menu button[data-id="107"]';
  const marked = async () => (await page.textContent(musicItem)).startsWith('✓');
  const wasMarked = await marked();
  await page.evaluate(() => window.qvplayTest.menu(107));
  const turned = (was) => page.waitForFunction(
      ([item, before]) => document.querySelector(item).textContent.startsWith('✓') !== before,
      [musicItem, was], {timeout: 5000}).catch(() => {});
  await turned(wasMarked);
  const afterHook = await marked();
  // 設定, then サウンド, then ＢＧＭ.
  const inside = page.locator('button[data-id="107"]');
  await page.locator('#menu .drop', {has: inside}).locator('> button').click();
  await page.locator('#menu li', {has: inside}).locator('> button').first().click();
  await page.click(musicItem);
  await turned(afterHook);
  const afterClick = await marked();
  check(afterHook !== wasMarked && afterClick === wasMarked,
        `qvplayTest.menu(107) and a click on the music item each turn it over (${wasMarked}, ` +
            `${afterHook}, ${afterClick})`);

  // At a click wait the page's processes rest: under 2 % of a core over five seconds.
  const used = await cpuSeconds(async () => page.waitForTimeout(5000));
  check(used / 5 < 0.02, `at a click wait the page uses ${(100 * used / 5).toFixed(2)} % of a core`);

  await comforts(page);

  // A folder picked from the disk: the site's own game folder plays as the shipped game does.
  await page.goto(url + '&pick=1');
  await page.waitForSelector('#folder', {state: 'visible', timeout: 60000});
  await page.setInputFiles('#folder', path.join(path.resolve(siteDir), 'game'));
  const picked = await waitFor(page, (shown) => differing(shown, frames[0], still) === 0, 60000);
  check(picked !== null, 'a game folder picked from the disk plays to its title');

  // A folder that is not a game: the words of the desktop player, naming the folder as picked.
  const notAGame = fs.mkdtempSync(path.join(os.tmpdir(), 'qvplay-not-a-game-'));
  fs.writeFileSync(path.join(notAGame, 'readme.txt'), 'no game here');
  await page.goto(url + '&pick=1');
  await page.waitForSelector('#folder', {state: 'visible', timeout: 60000});
  await page.setInputFiles('#folder', notAGame);
  const words = `'/picked/${path.basename(notAGame)}' is not a game folder: it holds no Script ` +
                'folder or Script.pak';
  let said = '';
  for (let i = 0; i < 40 && said !== words; ++i) {
    await page.waitForTimeout(250);
    said = await page.evaluate(() => document.getElementById('notice').textContent);
  }
  fs.rmSync(notAGame, {recursive: true, force: true});
  check(said === words, `a folder that is not a game is refused: "${said}"`);
}

// The pixels of the picture that stand still over a second and a half, and the picture.
async function stillPicture(page) {
  const shots = [];
  for (let i = 0; i < 4; ++i) {
    shots.push(await picture(page));
    await page.waitForTimeout(400);
  }
  return {shown: shots[0], still: shots[0].map((p, i) => shots.every((f) => f[i] === p))};
}

// Touch, the gamepad, the menu bar by keyboard and touch, and full screen, from a page of the
// game at a click wait; each opening comes back to that page.
async function comforts(page) {
  const inGame = await stillPicture(page);
  const isBack = (shown) => differing(shown, inGame.shown, inGame.still) === 0;
  const changed = (shown) => differing(shown, inGame.shown, inGame.still) > 640 * 480 / 4;
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({x, y, id}))});
  const middle = await at(page, 320, 240);
  // The system menu closes by its last item (戻る), the backlog by a right click.
  const kMenuReturn = [250, 377];
  const closeBy = {
    menu: async () => page.mouse.click(...await at(page, ...kMenuReturn)),
    backlog: async () => page.mouse.click(...middle, {button: 'right'}),
  };
  const close = async (kind) => {
    await closeBy[kind]();
    return waitFor(page, isBack, 10000);
  };

  const gestures = [
    ['a long press opens the system menu', 'menu', async () => {
      await touch('touchStart', [middle]);
      await page.waitForTimeout(700);
      await touch('touchEnd', []);
    }],
    ['a two-finger tap opens the system menu', 'menu', async () => {
      await touch('touchStart', [middle, await at(page, 400, 240)]);
      await page.waitForTimeout(100);
      await touch('touchEnd', []);
    }],
    // Slower than a long press: a finger that moves is a swipe all the same.
    ['a slow swipe down opens the backlog', 'backlog', async () => {
      const [x, y] = await at(page, 320, 100);
      const [, y2] = await at(page, 320, 220);
      await touch('touchStart', [[x, y]]);
      for (let i = 1; i <= 8; ++i) {
        await page.waitForTimeout(100);
        await touch('touchMove', [[x, y + (y2 - y) * i / 8]]);
      }
      await touch('touchEnd', []);
    }],
  ];
  const opened = {};
  for (const [what, kind, gesture] of gestures) {
    await gesture();
    const shown = await waitFor(page, changed, 10000);
    const same = shown !== null && (opened[kind] === undefined || differing(shown, opened[kind]) < 640 * 480 / 8);
    const other = Object.entries(opened).every(([k, p]) => k === kind || differing(shown || p, p) > 640 * 480 / 8);
    if (shown !== null && opened[kind] === undefined) opened[kind] = shown;
    check(same && other, what);
    check(await close(kind) !== null, `the game comes back after: ${what}`);
  }

  // The gamepad, with the joypad turned on: B opens the system menu, A reads on.
  const joypad = '#menu button[data-id="113"]';
  if (!(await page.textContent(joypad)).startsWith('✓')) await page.evaluate(() => window.qvplayTest.menu(113));
  const press = async (button) => {
    await page.evaluate((b) => { window.qvTestPad = {buttons: [b]}; }, button);
    await page.waitForTimeout(300);
    await page.evaluate(() => { window.qvTestPad = {buttons: []}; });
  };
  await page.evaluate(() => { window.qvTestPad = {buttons: []}; });
  await page.waitForTimeout(300);
  await press(1);
  const padMenu = await waitFor(page, changed, 10000);
  check(padMenu !== null && opened.menu !== undefined && differing(padMenu, opened.menu) < 640 * 480 / 8,
        "the gamepad's B opens the system menu");
  check(await close('menu') !== null, 'the game comes back from the menu the gamepad opened');
  await press(0);
  const readOn = await waitFor(page, (shown) => !isBack(shown), 10000);
  check(readOn !== null, "the gamepad's A reads on");
  await page.evaluate(() => { window.qvTestPad = undefined; });
  await page.evaluate(() => window.qvplayTest.menu(113));

  // The menu bar by keyboard: into 設定, down to サウンド, right into it, down to ＢＧＭ, Enter;
  // Esc closes; Right moves along the bar. Then the same item by touch.
  const musicItem = '#menu button[data-id="107"]';
  const marked = async () => (await page.textContent(musicItem)).startsWith('✓');
  const turned = (was) => page.waitForFunction(
      ([item, before]) => document.querySelector(item).textContent.startsWith('✓') !== before,
      [musicItem, was], {timeout: 5000}).catch(() => {});
  const active = () => page.evaluate(() => {
    const a = document.activeElement;
    return {id: a.dataset.id || '', text: a.textContent, inMenu: document.getElementById('menu').contains(a),
            owner: a.getAttribute('aria-haspopup') === 'true' && a.closest('li') !== null &&
                a.closest('li').querySelector('[data-id="107"]') !== null};
  });
  const openLists = () => page.evaluate(() => document.querySelectorAll('#menu ul:not([hidden])').length);
  const before = await marked();
  const settings = page.locator('#menu .drop', {has: page.locator('button[data-id="107"]')}).locator('> button');
  await settings.focus();
  await page.keyboard.press('ArrowDown');
  let reached = false;
  for (let i = 0; i < 30 && !(reached = (await active()).owner); ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowRight');
  let onItem = false;
  for (let i = 0; i < 30 && !(onItem = (await active()).id === '107'); ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await turned(before);
  const byKeys = await marked();
  check(reached && onItem && byKeys !== before, `the arrow keys reach the music item and Enter turns it over`);
  await settings.focus();
  await page.keyboard.press('ArrowDown');
  const wasOpen = await openLists();
  await page.keyboard.press('Escape');
  const closed = await openLists();
  const onBar = (await active()).inMenu;
  await page.keyboard.press('Escape');
  const leftBar = !(await active()).inMenu;
  check(wasOpen > 0 && closed === 0 && onBar && leftBar,
        `Esc closes the open menu, and again leaves the bar (${wasOpen}, then ${closed}, ${onBar}, ${leftBar})`);
  const tops = await page.$$eval('#menu > .drop > button', (list) => list.map((b) => b.textContent));
  await page.locator('#menu > .drop > button').first().focus();
  await page.keyboard.press('ArrowRight');
  const second = (await active()).text;
  await page.keyboard.press('ArrowLeft');
  const firstAgain = (await active()).text;
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  check(second === tops[1] && firstAgain === tops[0], `Right and Left move along the bar (${second}, ${firstAgain})`);
  await settings.tap();
  await page.locator('#menu li', {has: page.locator('button[data-id="107"]')}).locator('> button').first().tap();
  await page.locator(musicItem).tap();
  await turned(byKeys);
  check((await marked()) === before, 'a tap on the music item turns it back');

  // Full screen by Alt+Enter and by the menu item: the page asks the browser for it each time and
  // the picture stays at a whole step, drawn crisp.
  const crisp = () => page.evaluate(() => {
    const c = document.getElementById('picture');
    return parseInt(c.style.width) % 640 === 0 && parseInt(c.style.height) % 480 === 0 &&
        c.style.imageRendering === 'pixelated';
  });
  const requests = () => page.evaluate(() => window.qvFullScreenRequests);
  const displayItem = '#menu button[data-id="105"]';
  await page.mouse.move(...middle);
  await page.keyboard.press('Alt+Enter');
  const byKey = await page.waitForFunction(() => window.qvFullScreenRequests >= 1, null, {timeout: 5000})
      .then(() => true, () => false);
  await page.waitForTimeout(500);
  const crispFull = await crisp();
  await page.keyboard.press('Alt+Enter');
  await page.waitForTimeout(500);
  check(byKey && crispFull, `Alt+Enter asks for full screen, the picture crisp at a whole step (${crispFull})`);
  await page.click(displayItem);  // a command of the bar itself
  const byItem = await page.waitForFunction(() => window.qvFullScreenRequests >= 2, null, {timeout: 5000})
      .then(() => true, () => false);
  await page.waitForTimeout(500);
  await page.evaluate(() => window.qvplayTest.menu(105));
  await page.waitForTimeout(500);
  check(byItem && await crisp(), `the menu's full-screen item asks for full screen (${await requests()} requests)`);
}

main().then(() => {
  console.error(`page-check: ${failures.length === 0 ? 'passed' : failures.length + ' checks failed'}`);
  process.exitCode = failures.length === 0 ? 0 : 1;
}, (error) => {
  console.error('page-check: ' + (error && error.stack || error));
  process.exitCode = 1;
});
