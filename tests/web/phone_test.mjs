// The page on a touch screen in headless chromium: where the on-screen keys and the panel stand
// beside the picture, and taps that walk the map and answer questions.
//
//   node --test tests/web/phone_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { expectCanvas, settle } from './frames.mjs';
import { installProbes } from './page_probe.mjs';
import { useServedSite } from './served_site.mjs';

// A phone held upright, at a scale where the picture's canvas is 3200 x 2400 device pixels, a
// whole block for each frame pixel; the same phone on its side; a desktop.
const portrait = { width: 400, height: 866, deviceScaleFactor: 8, isMobile: true, hasTouch: true };
const landscape = { width: 866, height: 400, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1 };

const served = useServedSite({
  window: { width: 400, height: 866 },
  reference: [['N\r', 'N\r', 'n\r', 'e', 'e', 's'], []],
});

async function open(viewport) {
  const page = await served.browser.newPage();
  await page.evaluateOnNewDocument(installProbes);
  await page.setViewport(viewport);
  await page.goto(served.address);
  await page.waitForFunction(() => document.getElementById('overlay').classList.contains('shown'));
  return page;
}

// Where the picture, the panel and the keys stand, in CSS pixels.
function layout() {
  const box = (element) => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { left, top, right, bottom };
  };
  const canvas = box(document.getElementById('screen'));
  const width = canvas.right - canvas.left;
  const height = canvas.bottom - canvas.top;
  const pictureWidth = Math.min(width, (height * 4) / 3);
  const pictureHeight = Math.min(height, (width * 3) / 4);
  const left = canvas.left + (width - pictureWidth) / 2;
  const top = canvas.top + (height - pictureHeight) / 2;
  const overlay = document.getElementById('overlay');
  return {
    viewport: { width: innerWidth, height: innerHeight },
    picture: { left, top, right: left + pictureWidth, bottom: top + pictureHeight },
    panel: box(overlay),
    panelShown: getComputedStyle(overlay).opacity !== '0',
    panelText: overlay.innerText,
    keys: [...document.querySelectorAll('#keybar button')]
      .filter((key) => key.getClientRects().length > 0)
      .map((key) => ({ name: key.dataset.key, ...box(key) })),
  };
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

test('on a touch screen the keys stand outside the picture, large enough, and the panel clear of its lower rows', async () => {
  const cases = [
    { name: 'portrait', viewport: portrait, keysAt: 'below' },
    { name: 'landscape', viewport: landscape, keysAt: 'beside' },
    { name: 'desktop', viewport: desktop, keysAt: 'none' },
  ];
  for (const { name, viewport, keysAt } of cases) {
    const page = await open(viewport);
    if (viewport === desktop) await page.mouse.move(200, 200);
    else await page.touchscreen.tap(viewport.width / 4, 20);
    const seen = await page.evaluate(layout);
    const { picture, panel, keys } = seen;
    if (keysAt === 'none') {
      assert.deepEqual(keys, [], `${name}: no on-screen keys`);
    } else {
      assert.deepEqual(keys.map((key) => key.name),
        ['n', 's', 'e', 'w', 'f', 'B', 'Q', 'Escape', 'Backspace', 'Enter'], `${name}: the keys`);
      for (const key of keys) {
        assert.ok(key.right - key.left >= 44 && key.bottom - key.top >= 44, `${name}: ${key.name} is at least 44 x 44`);
        assert.ok(key.left >= 0 && key.top >= 0 && key.right <= seen.viewport.width && key.bottom <= seen.viewport.height,
          `${name}: ${key.name} is on the screen`);
        assert.ok(!overlaps(key, picture), `${name}: ${key.name} is off the picture`);
        if (keysAt === 'below') assert.ok(key.top >= picture.bottom, `${name}: ${key.name} is below the picture`);
        if (keysAt === 'beside') assert.ok(key.left >= picture.right, `${name}: ${key.name} is beside the picture`);
      }
      assert.doesNotMatch(seen.panelText, /F11|\(Enter\)|press Enter/, `${name}: the panel names no key a phone lacks`);
    }
    if (keysAt === 'below') assert.equal(picture.right - picture.left, seen.viewport.width, `${name}: the full width`);
    assert.ok(seen.panelShown, `${name}: the panel shows`);
    const lowerRows = { ...picture, top: picture.top + ((picture.bottom - picture.top) * 15) / 25 };
    assert.ok(!overlaps(panel, lowerRows), `${name}: the panel stays off rows 16 to 25`);
    await page.close();
  }
});

test('taps walk the map and answer questions, one key a tap, and the answer field keeps the focus', async () => {
  const page = await open(portrait);
  await settle(page);
  await expectCanvas(page, served.reference.frame('wait-0'), 'the colour question');
  const keyAt = async (name) => {
    const { left, top, right, bottom } = await page.$eval(`#keybar button[data-key="${name}"]`,
      (key) => key.getBoundingClientRect().toJSON());
    return { x: (left + right) / 2, y: (top + bottom) / 2 };
  };
  const tap = async (name) => {
    const { x, y } = await keyAt(name);
    await page.touchscreen.tap(x, y);
  };
  await page.touchscreen.tap(200, 150);
  const focused = () => page.evaluate(() => document.activeElement.id);
  assert.equal(await focused(), 'keys', 'a tap on the picture brings up the keyboard');
  await page.keyboard.type('x');
  await tap('Escape');
  await page.keyboard.type('N');
  await tap('Enter');
  await expectCanvas(page, served.reference.frame('wait-1'), 'the credits question');
  assert.equal(await focused(), 'keys', 'the on-screen keys leave the focus where it was');
  await page.keyboard.type('N');
  await tap('Enter');
  await expectCanvas(page, served.reference.frame('wait-2'), 'the welcome question');
  await page.keyboard.type('x');
  await tap('Backspace');
  await page.keyboard.type('n');
  await tap('Enter');
  await expectCanvas(page, served.reference.frame('wait-3'), 'the map');
  for (const [wait, name] of [[4, 'e'], [5, 'e'], [6, 's']]) {
    await tap(name);
    await expectCanvas(page, served.reference.frame(`wait-${wait}`), `the map after tapping ${name}`);
  }
  await page.close();
});
