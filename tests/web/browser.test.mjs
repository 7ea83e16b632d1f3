// The browser build in headless Chromium: the page loads without page errors, the main screen is
// drawn, a tap buys the free first floor, and after the browser is closed and started again on the
// same profile the floor is still bought (the save lives in IndexedDB).
//   FG_WEB_DIR=build-web/web node --test tests/web/browser.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { accessSync, constants, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.FG_WEB_DIR || path.join(here, '../../build-web/web'));
const shotDir = path.resolve(process.env.FG_WEB_SHOTS || path.join(webDir, '../browser-test'));
const LOAD_MS = 90_000;
const STEP_MS = 30_000;

const FREE_FLOOR = 'Road0/LockUI/FactoryUI/Lock/btnUpgrade';
const NEW_FLOOR_OK = 'Win_NewFloorWindow/Root/btnOK';
const FIRST_LOCK = 'Road0/LockUI';
const FIRST_LEVEL = 'Road0/UI/productLineUI/level';  // the bought floor's level panel

function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        accessSync(p, constants.X_OK);
        return p;
      } catch {}
    }
  }
  throw new Error('chromium is not on PATH (tools/web/install.sh installs Debian\'s)');
}

async function openBrowser(profile) {
  // Chromium's sandbox cannot start as root; everyone else keeps it.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    viewport: { width: 540, height: 960 },
  });
}

// Opens the page (in a new tab when asked) and waits until the game runs and its start-up save
// reached IndexedDB.
async function openGame(context, url, { newTab = false } = {}) {
  const page = await openPage(context, url, newTab);
  await waitRunning(page.page);
  return page;
}

async function openPage(context, url, newTab) {
  const page = (!newTab && context.pages()[0]) || (await context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  return { page, errors };
}

function waitRunning(page) {
  return page.waitForFunction(() => window.Module && Module.calledRun && Module.floorguardSave.copies >= 1, null, {
    timeout: LOAD_MS,
  });
}

function node(page, nodePath) {
  return page.evaluate((p) => JSON.parse(Module.ccall('floorguard_node', 'string', ['string'], [p])), nodePath);
}

// Waits (by polling the running game, never a fixed time) until the node is in the given state.
async function waitNode(page, nodePath, wantActive) {
  await page.waitForFunction(
    ([p, want]) => {
      const n = JSON.parse(Module.ccall('floorguard_node', 'string', ['string'], [p]));
      return n.found && n.active === want && (!want || n.x !== undefined);
    },
    [nodePath, wantActive],
    { timeout: STEP_MS },
  );
  return node(page, nodePath);
}

// A real pointer tap at the node's centre, through the page's canvas as a player's would be.
async function tap(page, nodePath) {
  const n = await waitNode(page, nodePath, true);
  const at = await page.evaluate(([x, y]) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (x * r.width) / c.width, y: r.top + (y * r.height) / c.height };
  }, [n.x, n.y]);
  await page.mouse.click(at.x, at.y);
}

// Waits until every change so far has been copied to IndexedDB.
async function waitSaved(page, copiesBefore) {
  await page.waitForFunction(
    (before) => {
      const s = Module.floorguardSave;
      return s.copies > before && !s.dirty && !s.inFlight && s.timer === null;
    },
    copiesBefore,
    { timeout: STEP_MS },
  );
}

// Distinct colours on the canvas: a drawn screen has many, a blank or failed one a handful.
function canvasColours(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  });
}

// Waits for the given number of browser frames (the game steps once in each).
function frames(page, n) {
  return page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
        next(count);
      }),
    n,
  );
}

test('the page plays, takes a tap and keeps the save across a browser restart', async () => {
  const server = await startServer(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(path.join(os.tmpdir(), 'floorguard-chromium-'));
  mkdirSync(shotDir, { recursive: true });
  try {
    let context = await openBrowser(profile);
    try {
      const { page, errors } = await openGame(context, url);
      await waitNode(page, FREE_FLOOR, true);
      await frames(page, 10);
      assert.equal((await node(page, FIRST_LEVEL)).active, false, 'a fresh game has not bought the first floor');
      assert.ok((await canvasColours(page)) > 50, 'the main screen is drawn');
      await page.screenshot({ path: path.join(shotDir, 'main-screen.png') });

      const copies = await page.evaluate(() => Module.floorguardSave.copies);
      await tap(page, FREE_FLOOR);
      await tap(page, NEW_FLOOR_OK);
      await waitNode(page, FIRST_LOCK, false);
      await waitSaved(page, copies);
      await page.screenshot({ path: path.join(shotDir, 'floor-bought.png') });
      assert.deepEqual(errors, [], 'no page errors in the first run');
    } finally {
      await context.close();
    }

    // A new browser process on the same profile: the bought floor comes back from IndexedDB.
    context = await openBrowser(profile);
    try {
      const { page, errors } = await openGame(context, url);
      // Lost, the save would show the locked floor again and this would time out.
      await waitNode(page, FIRST_LEVEL, true);
      await frames(page, 30);
      const lock = await node(page, FIRST_LOCK);
      assert.equal(lock.found, true, 'the first floor is there');
      assert.equal(lock.active, false, 'the first floor is still bought after the restart');
      await page.screenshot({ path: path.join(shotDir, 'after-restart.png') });
      assert.deepEqual(errors, [], 'no page errors after the restart');
    } finally {
      await context.close();
    }
  } finally {
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// Two tabs on one save: the second waits, saying why, and starts only once the first is closed,
// from what the first saved (two running tabs would overwrite each other's progress).
test('a second tab waits for the first and then plays its save', async () => {
  const server = await startServer(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(path.join(os.tmpdir(), 'floorguard-chromium-'));
  mkdirSync(shotDir, { recursive: true });
  try {
    const context = await openBrowser(profile);
    try {
      const first = await openGame(context, url);
      const copies = await first.page.evaluate(() => Module.floorguardSave.copies);
      await tap(first.page, FREE_FLOOR);
      await tap(first.page, NEW_FLOOR_OK);
      await waitNode(first.page, FIRST_LOCK, false);
      await waitSaved(first.page, copies);

      const second = await openPage(context, url, true);
      await second.page.waitForFunction(() => window.Module && Module.floorguardSave.elsewhere, null, {
        timeout: LOAD_MS,
      });
      assert.equal(await second.page.isVisible('#elsewhere'), true, 'the waiting tab says the game is open elsewhere');
      await frames(second.page, 30);
      assert.equal(await second.page.evaluate(() => !!Module.calledRun), false, 'the second tab does not start');
      await second.page.screenshot({ path: path.join(shotDir, 'second-tab-waits.png') });

      await first.page.close();
      await waitRunning(second.page);
      assert.equal(await second.page.isVisible('#elsewhere'), false);
      // It read the save after the first tab let go: the floor bought there is bought here.
      await waitNode(second.page, FIRST_LEVEL, true);
      assert.equal((await node(second.page, FIRST_LOCK)).active, false);
      assert.deepEqual(first.errors, [], 'no page errors in the first tab');
      assert.deepEqual(second.errors, [], 'no page errors in the second tab');
    } finally {
      await context.close();
    }
  } finally {
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
