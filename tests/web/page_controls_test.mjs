// The page's own controls in headless chromium: the keys it leaves to the browser, moving
// between its controls with Tab and back to the game, the sound and picture choices it keeps,
// and what it says when opened from disk.
//
//   node --test tests/web/page_controls_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { freshPage, site } from './browser.mjs';
import { expectCanvas, settle } from './frames.mjs';
import { compareCanvas, installProbes } from './page_probe.mjs';
import { useServedSite } from './served_site.mjs';

const served = useServedSite({ window: { width: 1600, height: 1200, scale: 2 }, reference: [['N'], []] });

// Put into the page before its script: records, once the page has handled each key event,
// whether it held the event back from the browser.
function recordKeys() {
  window.keysSeen = [];
  addEventListener('keydown', (event) => {
    const held = ['Alt', 'Control', 'Meta', 'Shift'].filter((name) => event.getModifierState(name));
    window.keysSeen.push({ key: [...held, event.key].join('+'), heldBack: event.defaultPrevented });
  });
}

async function openGame() {
  const page = await freshPage(served.browser);
  await page.evaluateOnNewDocument(installProbes);
  await page.evaluateOnNewDocument(recordKeys);
  await page.goto(served.address);
  await settle(page);
  await expectCanvas(page, served.reference.frame('wait-0'), 'the colour question');
  return page;
}

async function chord(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

const focused = (page) => page.evaluate(() => document.activeElement.id);

test("keys with Ctrl, Alt or Meta stay the browser's; Esc, Backspace and the arrows stay the game's", async () => {
  const page = await openGame();
  await page.keyboard.type('N');
  // Had any of these reached the game, the answer would have lost its letter.
  await chord(page, 'Alt', 'ArrowLeft');
  await chord(page, 'Alt', 'ArrowRight');
  await chord(page, 'Meta', 'ArrowLeft');
  await chord(page, 'Control', 'ArrowLeft');
  await chord(page, 'Control', 'KeyL');
  await expectCanvas(page, served.reference.frame('wait-1'), 'the answer "N", which no browser key reached');
  await page.keyboard.press('ArrowLeft');
  await expectCanvas(page, served.reference.frame('wait-0'), 'the answer emptied by the Left arrow');
  await page.keyboard.type('xy');
  await page.keyboard.press('Escape');
  await expectCanvas(page, served.reference.frame('wait-0'), 'the answer emptied by Esc');
  await page.keyboard.type('N');
  await page.keyboard.press('Backspace');
  await expectCanvas(page, served.reference.frame('wait-0'), 'the answer emptied by Backspace');

  const seen = await page.evaluate(() => window.keysSeen.filter((key) => key.key.length > 1));
  const heldBack = (key) => seen.filter((event) => event.key === key).map((event) => event.heldBack);
  for (const key of ['Alt+ArrowLeft', 'Alt+ArrowRight', 'Meta+ArrowLeft', 'Control+ArrowLeft', 'Control+l'])
    assert.deepEqual(heldBack(key), [false], key);
  for (const key of ['ArrowLeft', 'Escape', 'Backspace']) assert.deepEqual(heldBack(key), [true], key);
  await page.close();
});

test('Tab moves between the marked controls of the page and back to the game', async () => {
  const page = await openGame();
  assert.equal(await focused(page), 'keys');
  await page.keyboard.press('Tab');
  const control = await focused(page);
  assert.notEqual(control, 'keys', 'Tab leaves the game');
  const look = await page.evaluate(() => {
    const active = document.activeElement;
    const style = getComputedStyle(active);
    return {
      tag: active.tagName,
      outline: `${style.outlineStyle} ${style.outlineWidth}`,
      panelShown: document.getElementById('overlay').matches(':focus-within'),
    };
  });
  assert.equal(look.tag, 'BUTTON');
  assert.equal(look.outline, 'solid 3px', 'the focused control is marked');
  assert.ok(look.panelShown, 'the panel with the control stays in view');
  // While a control has the keys, none reaches the game; Esc gives them back to it.
  await page.keyboard.type('n');
  await page.keyboard.press('Escape');
  assert.equal(await focused(page), 'keys');
  await expectCanvas(page, served.reference.frame('wait-0'), 'the question, which the control kept the key from');

  await page.keyboard.press('Tab');
  assert.equal(await focused(page), control);
  await chord(page, 'Shift', 'Tab');
  assert.equal(await focused(page), 'keys', 'Shift+Tab goes back to the game');
  const marked = () => page.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineStyle);
  assert.equal(await marked(), 'solid', 'the game is marked as having the keys');
  await page.keyboard.type('N');
  await expectCanvas(page, served.reference.frame('wait-1'), 'the answer typed after coming back');
  assert.equal(await marked(), 'none', 'the mark goes at the first key');

  const seen = await page.evaluate(() => window.keysSeen.filter((key) => key.key.endsWith('Tab')));
  assert.ok(seen.length >= 3 && seen.every((key) => !key.heldBack), 'no Tab is held back');
  await page.close();
});

test('the crisp picture shows each pixel as whole device pixels, the sound goes off and on by button or F2, and both choices are kept across a reload', async () => {
  const page = await served.browser.newPage();
  await page.evaluateOnNewDocument(installProbes);
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  await page.goto(served.address);
  await settle(page);
  const pressed = () => page.evaluate(() => ['sound', 'crisp'].map(
    (id) => document.getElementById(id).getAttribute('aria-pressed')));
  assert.deepEqual(await pressed(), ['false', 'false'], 'sound on and the smooth 4:3 picture at first');
  // At 1280 x 800 the crisp picture fills the page with blocks of 2 x 4 device pixels.
  await page.mouse.move(300, 300);
  await page.click('#crisp');
  await expectCanvas(page, served.reference.frame('wait-0'), 'the crisp picture');
  const draws = await page.evaluate(() => window.vornProbe.draws.length);
  await page.click('#crisp');
  await page.waitForFunction((n) => window.vornProbe.draws.length > n, {}, draws);
  assert.notEqual(await page.evaluate(compareCanvas, served.reference.frame('wait-0')), null,
    'the smooth picture blends in its last step');
  await page.click('#crisp');
  await page.click('#sound');
  await expectCanvas(page, served.reference.frame('wait-0'), 'the crisp picture again');
  assert.equal(await focused(page), 'keys', 'the buttons give the keys back to the game');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineStyle),
    'none', 'unmarked after a click');

  await page.reload();
  await settle(page);
  assert.deepEqual(await pressed(), ['true', 'true'], 'both choices kept');
  await expectCanvas(page, served.reference.frame('wait-0'), 'the crisp picture after the reload');
  // With the sound off a key makes no audio context; turned on, the sound starts.
  await page.keyboard.type('N');
  await new Promise((done) => setTimeout(done, 300));
  assert.equal(await page.evaluate(() => window.vornProbe.context), undefined, 'no audio while off');
  // The mute key turns it on, and never reaches the game.
  await page.keyboard.press('F2');
  await page.waitForFunction(() => window.vornProbe.context !== undefined, { timeout: 5000 });
  assert.deepEqual(await pressed(), ['false', 'true'], 'the button shows the sound on again');
  await expectCanvas(page, served.reference.frame('wait-1'), 'the answer "N" alone');
  await page.reload();
  assert.deepEqual(await pressed(), ['false', 'true'], 'the key\'s choice kept too');
  await page.close();
});

test('opened from disk, the page says to serve its folder instead', async () => {
  const page = await served.browser.newPage();
  await page.goto(pathToFileURL(resolve(site, 'index.html')).href);
  const shown = await page.$eval('#message', (message) => ({
    text: message.hidden ? '' : message.textContent,
    restart: !document.getElementById('restart').hidden,
  }));
  assert.match(shown.text, /make serve/);
  assert.match(shown.text, /static web host/);
  assert.equal(shown.restart, false, 'no button that only loads the same file again');
  await page.close();
});
