// The sound worklet: renders the game's square wave on the audio thread. The page sends the
// changes of pitch that the game's ticks make, each stamped with its tick; the renderer
// (sound_worklet.cpp, whose bytes the page passes in) plays them at the exact sample of their
// tick, and the worklet reports back how far it has rendered, and how many changes came after
// their tick had begun (a page that fell behind its lead).
'use strict';

class SoundWorklet extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const module = new WebAssembly.Module(options.processorOptions.bytes);
    this.renderer = new WebAssembly.Instance(module, {}).exports;
    if (this.renderer._initialize) this.renderer._initialize();
    const at = this.renderer.start(sampleRate);
    this.quantum = new Float32Array(this.renderer.memory.buffer, at, 128);
    this.quantaPerReport = this.renderer.quanta_per_report();
    this.quanta = 0;
    this.epoch = -1;
    this.waiting = [];
    this.resting = false;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive({ anchor, epoch, changes }) {
    if (anchor >= 0) {
      this.renderer.anchor(anchor);
      this.epoch = epoch;
      this.quanta = this.quantaPerReport;
    }
    for (let i = 0; i < changes.length; i += 2) this.waiting.push(changes[i], changes[i + 1]);
    this.hand_over();
    this.resting = false;
  }

  hand_over() {
    let taken = 0;
    while (taken < this.waiting.length && this.renderer.push(this.waiting[taken], this.waiting[taken + 1])) taken += 2;
    if (taken > 0) this.waiting.splice(0, taken);
  }

  process(inputs, outputs) {
    if (this.waiting.length > 0) this.hand_over();
    this.renderer.render();
    outputs[0][0].set(this.quantum);
    if (++this.quanta >= this.quantaPerReport) {
      this.quanta = 0;
      const rest = this.renderer.at_rest() === 1 && this.waiting.length === 0;
      // Once at rest it reports once, and then keeps quiet until something comes.
      if (!(rest && this.resting)) {
        const late = this.renderer.late_changes();
        this.port.postMessage({ epoch: this.epoch, tick: this.renderer.next_tick(), rest, late });
      }
      this.resting = rest;
    }
    return true;
  }
}

registerProcessor('sound_worklet', SoundWorklet);
