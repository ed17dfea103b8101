// Loads the game's module and its WebAssembly and starts the game, showing meanwhile how much of
// what the first frame needs has arrived.
const sizes = JSON.parse(document.getElementById('sizes').textContent);
const due = Object.values(sizes).reduce((sum, size) => sum + size, 0);
const arrived = new Map();
const loading = document.getElementById('loading');
const loadingText = document.getElementById('loading-text');
const loadingDone = document.getElementById('loading-done');

const kilobytes = (bytes) => Math.round(bytes / 1024);

function showProgress() {
  if (loading.hidden || due === 0) return;
  let sum = 0;
  for (const bytes of arrived.values()) sum += bytes;
  sum = Math.min(sum, due);
  loadingText.textContent = `Loading the game\u2026 ${kilobytes(sum)} of ${kilobytes(due)} KB`;
  loadingDone.style.width = `${(100 * sum) / due}%`;
  loading.setAttribute('aria-valuemax', due);
  loading.setAttribute('aria-valuenow', sum);
}

function note(name, bytes) {
  arrived.set(name, bytes);
  showProgress();
}

// The files that have arrived whole, as the browser reports them, those before this script too.
function watchArrivals() {
  if (!window.PerformanceObserver) return;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      const name = new URL(entry.name).pathname.split('/').pop();
      if (name in sizes) note(name, sizes[name]);
    }
  });
  try {
    observer.observe({ type: 'resource', buffered: true });
  } catch (error) {
    // a browser without buffered entries shows the arrivals from here on
    observer.observe({ entryTypes: ['resource'] });
  }
}

// The response's bytes, counted as they arrive.
async function readCounting(response, name) {
  if (!response.body || !response.body.getReader) return response.arrayBuffer();
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
    note(name, length);
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes.buffer;
}

// Takes the progress away, at the game's first frame or when the game cannot load.
export function endLoading() {
  loading.hidden = true;
}

// Starts the game with `config`, the page it runs in. `failed` is told what could not be loaded;
// `wasmArrived` is called once the game's WebAssembly is all there.
export function loadGame(config, { failed, wasmArrived }) {
  watchArrivals();
  showProgress();
  const fail = (text) => {
    endLoading();
    failed(text);
  };
  config.instantiateWasm = (imports, receive) => {
    // Fetched whole rather than streamed, so that a host serving .wasm files under any type works.
    fetch('vorn.wasm')
      .then((response) => {
        if (!response.ok) throw new Error('vorn.wasm: ' + response.status);
        return readCounting(response, 'vorn.wasm');
      })
      .then((bytes) => {
        wasmArrived();
        return WebAssembly.instantiate(bytes, imports);
      })
      .then((result) => receive(result.instance, result.module))
      .catch((error) => fail('The game could not be loaded (' + error.message + ').'));
    return {};
  };
  import('./vorn.js').then(
    ({ default: createVorn }) =>
      createVorn(config).catch((error) => fail('The game could not start (' + error + ').')),
    () => fail('The game could not be loaded (vorn.js).'));
}
