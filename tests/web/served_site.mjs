// What the browser tests of one file share: the site on a local static server, one headless
// chromium, and the native reference of the keys they play, made before the first test and put
// away after the last. The fields are there once the tests run.
import { after, before } from 'node:test';
import { launch, referenceTool, serveSite, site } from './browser.mjs';
import { makeReference } from './frames.mjs';

// `window` is the browser's size, `base` the path the site is served under, `reference` the
// reference tool's groups of keys and rates, and `then` more to set up once all that is there
// (a file's own hooks may run alongside these).
export function useServedSite({ window = {}, base, reference, then } = {}) {
  const served = { browser: null, address: null, reference: null, server: null };
  before(async () => {
    if (reference) served.reference = makeReference(referenceTool, ...reference);
    ({ server: served.server, url: served.address } = await serveSite(site, base ? { base } : {}));
    served.browser = await launch(window);
    if (then) await then(served);
  });
  after(async () => {
    if (served.browser) await served.browser.close();
    if (served.server) served.server.close();
    if (served.reference) served.reference.remove();
  });
  return served;
}
