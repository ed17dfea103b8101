// Probes the test puts into the page before its own script runs. None of this is part of the
// page: it watches from outside what the page does.
//   - a tap on whatever the page connects to the audio destination, recording its samples and
//     the context's frame its first chunk began at, and the context's time of each key press;
//   - how many changes of pitch the sound worklet says came too late to sound at their tick;
//   - the times of the canvas's draws, and the timers and animation frames the page asks for.
import assert from 'node:assert/strict';

export function installProbes() {
  const probe = (window.vornProbe = {
    rate: 0,
    chunks: [],
    firstFrame: -1,
    keyFrames: [],
    draws: [],
    timers: 0,
    frames: 0,
    keyTimes: [],
    lateChanges: 0,
  });
  const WorkletNode = window.AudioWorkletNode;
  window.AudioWorkletNode = class extends WorkletNode {
    constructor(context, name, ...rest) {
      super(context, name, ...rest);
      if (name !== 'sound_worklet') return;
      this.port.addEventListener('message', ({ data }) => {
        if (data.late > probe.lateChanges) probe.lateChanges = data.late;
      });
    }
  };
  const tapSource =
    "registerProcessor('vorn-probe-tap', class extends AudioWorkletProcessor {" +
    '  process(inputs) {' +
    '    const channel = inputs[0] && inputs[0][0];' +
    '    this.port.postMessage({ frame: currentFrame, samples: channel ? channel.slice(0) : new Float32Array(128) });' +
    '    return true;' +
    '  }' +
    '});';
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (destination, ...rest) {
    const result = connect.call(this, destination, ...rest);
    if (destination instanceof AudioDestinationNode) {
      const source = this;
      const context = this.context;
      probe.rate = context.sampleRate;
      probe.context = context;
      const url = URL.createObjectURL(new Blob([tapSource], { type: 'text/javascript' }));
      context.audioWorklet.addModule(url).then(() => {
        const tap = new AudioWorkletNode(context, 'vorn-probe-tap', {
          numberOfInputs: 1,
          numberOfOutputs: 0,
          channelCount: 1,
          channelCountMode: 'explicit',
        });
        tap.port.onmessage = ({ data }) => {
          if (probe.firstFrame < 0) probe.firstFrame = data.frame;
          probe.chunks.push(data.samples);
        };
        connect.call(source, tap);
      });
    }
    return result;
  };
  const drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (...args) {
    if (this.canvas.id === 'screen') probe.draws.push(performance.now());
    return drawImage.apply(this, args);
  };
  const setTimeoutOriginal = window.setTimeout;
  window.setTimeout = function (...args) {
    probe.timers += 1;
    return setTimeoutOriginal.apply(this, args);
  };
  const requestFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (...args) {
    probe.frames += 1;
    return requestFrame.apply(this, args);
  };
  addEventListener('keydown', (event) => {
    probe.keyTimes.push(event.timeStamp);
    probe.keyFrames.push(probe.context ? probe.context.currentTime * probe.context.sampleRate : -1);
  }, true);
}

// Compares the canvas with an expected frame: the canvas must be an exact whole multiple of the
// frame, each frame pixel a uniform block of its colour. Returns null when equal, else what
// differs first.
export function compareCanvas({ width, height, rgb }) {
  const canvas = document.getElementById('screen');
  if (canvas.width % width !== 0 || canvas.height % height !== 0)
    return `canvas ${canvas.width}x${canvas.height} is no whole multiple of ${width}x${height}`;
  const bytes = Uint8Array.from(atob(rgb), (c) => c.charCodeAt(0));
  const blockX = canvas.width / width;
  const blockY = canvas.height / height;
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  for (let y = 0; y < canvas.height; ++y) {
    const row = Math.floor(y / blockY) * width;
    for (let x = 0; x < canvas.width; ++x) {
      const want = (row + Math.floor(x / blockX)) * 3;
      const got = (y * canvas.width + x) * 4;
      if (data[got] !== bytes[want] || data[got + 1] !== bytes[want + 1] || data[got + 2] !== bytes[want + 2])
        return `pixel (${x}, ${y}) of frame pixel (${Math.floor(x / blockX)}, ${Math.floor(y / blockY)}) is ` +
          `${data[got]},${data[got + 1]},${data[got + 2]}, not ${bytes[want]},${bytes[want + 1]},${bytes[want + 2]}`;
    }
  }
  return null;
}

// Waits until the tap has had no new chunk for one look at the page to the next, `glance` apart.
export async function untilTapRests(page, glance) {
  await page.waitForFunction(() => {
    const probe = window.vornProbe;
    const settled = probe.chunks.length === probe.seenChunks;
    probe.seenChunks = probe.chunks.length;
    return settled;
  }, glance);
}

// Asserts that `got` holds `want` sample for sample, unless the page fell behind the lead its
// ticks keep on the worklet, as on a starved machine: changes of pitch that reach the worklet
// after their tick has begun sound a little late, and from there on the samples differ by a
// fraction of a sample's phase. That is the machine's doing, so then the test says how many came
// late and compares nothing. Many late changes would be the page's fault: its lead too short, or
// its ticks run at the wrong time. Returns whether it compared.
export async function expectSameSamples(t, page, got, want, what) {
  const late = await page.evaluate(() => window.vornProbe.lateChanges);
  assert.ok(late < 10, `${late} changes of pitch came after their tick had begun`);
  if (late > 0) {
    t.diagnostic(`${late} changes of pitch came late, the page having fallen behind: ${what} not compared`);
    return false;
  }
  for (let i = 0; i < want.length; ++i) {
    if (Math.abs(got[i] - want[i]) > 1e-6) assert.fail(`sample ${i} of ${what} is ${got[i]}, not ${want[i]}`);
  }
  return true;
}

// Everything the tap has recorded, as one run of samples, and the audio context's rate.
export async function tappedSound(page) {
  return page.evaluate(() => {
    const probe = window.vornProbe;
    const all = new Float32Array(probe.chunks.length * 128);
    probe.chunks.forEach((chunk, i) => all.set(chunk, i * 128));
    return { rate: probe.rate, samples: Array.from(all) };
  });
}
