// The game kept in the page's storage, in headless chromium: a reload offers to go on with it and
// shows the screen as it was left, a new game keeps the old one, a game at its end leaves none, a
// second tab keeps nothing, and a record that does not fit is set aside.
//
//   node --test tests/web/keeping_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { typeKeys } from './browser.mjs';
import { expectCanvas } from './frames.mjs';
import { useServedSite } from './served_site.mjs';

// To the map and a step east; wait-4 is the map after it.
const toTheMap = ['N\r', 'N\r', 'n\r', 'e'];

const served = useServedSite({
  window: { width: 1600, height: 1200, scale: 2 },
  reference: [[...toTheMap, 'q'], []],
});

// A page of a browser context of its own, so that each test starts with empty storage.
async function openPage(context) {
  const page = await context.newPage();
  await page.goto(served.address);
  return page;
}

async function playToTheMap(page) {
  await expectCanvas(page, served.reference.frame('wait-0'), 'the colour question', 10000);
  for (let i = 0; i < toTheMap.length; ++i) {
    await typeKeys(page, toTheMap[i]);
    await expectCanvas(page, served.reference.frame(`wait-${i + 1}`), `the screen after ${JSON.stringify(toTheMap[i])}`);
  }
}

const offerShown = (page) => page.evaluate(() => !document.getElementById('offer').hidden);
const offerText = (page) => page.evaluate(() => document.getElementById('offer-text').textContent);
const stored = (page, name) => page.evaluate((key) => localStorage.getItem(key), name);

async function waitForOffer(page) {
  await page.waitForFunction(() => !document.getElementById('offer').hidden, { timeout: 10000 });
}

test('a reload offers the game left, Enter goes on at the screen it was left at, and its end leaves nothing', async () => {
  const context = await served.browser.createBrowserContext();
  const page = await openPage(context);
  await playToTheMap(page);
  await page.reload();
  await waitForOffer(page);
  assert.match(await offerText(page), /^You left a game today at \d\d:\d\d, in the desert\.$/);
  const started = Date.now();
  await page.keyboard.press('Enter');
  await expectCanvas(page, served.reference.frame('wait-4'), 'the map as it was left');
  assert.ok(Date.now() - started < 5000);
  assert.equal(await offerShown(page), false);
  // The game goes on from there: the quit question, and the farewell, after which the page
  // starts a new game with nothing left to go on with.
  await typeKeys(page, 'q');
  await expectCanvas(page, served.reference.frame('wait-5'), 'the quit question');
  await typeKeys(page, 'y\r');
  await page.waitForFunction(() => localStorage.getItem('vorn.game.keys') === null, { timeout: 10000 });
  await Promise.all([page.waitForNavigation({ timeout: 10000 }), page.keyboard.press('Enter')]);
  await expectCanvas(page, served.reference.frame('wait-0'), 'a new game', 10000);
  assert.equal(await offerShown(page), false);
  await context.close();
});

test('New game keeps the old record as the one before, and N chooses it too', async () => {
  const context = await served.browser.createBrowserContext();
  const page = await openPage(context);
  await playToTheMap(page);
  const left = await stored(page, 'vorn.game.keys');
  assert.match(left, /^# vorn .* recording\nclock \d+(\.\d+)?\nkey /);
  await page.reload();
  await waitForOffer(page);
  await page.click('#new-game');
  await expectCanvas(page, served.reference.frame('wait-0'), 'a new game', 10000);
  assert.equal(await stored(page, 'vorn.game.keys.1'), left);
  await typeKeys(page, 'N\r');
  await page.reload();
  await waitForOffer(page);
  await page.keyboard.press('n');
  await expectCanvas(page, served.reference.frame('wait-0'), 'a new game again', 10000);
  const before = await stored(page, 'vorn.game.keys.1');
  assert.notEqual(before, left);
  assert.match(before, /key [\d.]+ N/);
  await context.close();
});

test('a second tab while the first plays keeps nothing, and a record that does not fit is set aside', async () => {
  const context = await served.browser.createBrowserContext();
  const first = await openPage(context);
  await playToTheMap(first);
  const kept = await stored(first, 'vorn.game.keys');
  const second = await openPage(context);
  await expectCanvas(second, served.reference.frame('wait-0'), 'the second tab plays', 10000);
  assert.equal(await offerShown(second), false);
  await typeKeys(second, 'N\r');
  await expectCanvas(second, served.reference.frame('wait-1'), 'the second tab goes on');
  assert.equal(await stored(second, 'vorn.game.keys'), kept);
  await second.close();
  await first.close();

  const bad = 'clock 1\nkey 0 N\\r\nno such line\n';
  const third = await context.newPage();
  await third.evaluateOnNewDocument((text) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('vorn.game.keys', text);
  }, bad);
  await third.goto(served.address);
  await expectCanvas(third, served.reference.frame('wait-0'), 'a new game', 10000);
  assert.equal(await offerShown(third), false);
  assert.equal(await stored(third, 'vorn.game.keys.bad'), bad);
  await context.close();
});
