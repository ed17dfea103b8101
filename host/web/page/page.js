// The page around the game: the canvas it draws on, the keys it reads, the waits it suspends in
// and the audio worklet its sound plays through. The module reaches all of it as `vornPage`.
'use strict';

(() => {
  const canvas = document.getElementById('screen');
  const field = document.getElementById('keys');
  const overlay = document.getElementById('overlay');
  const notice = document.getElementById('notice');
  const fullscreenButton = document.getElementById('fullscreen');
  const againButton = document.getElementById('again');
  const message = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const restartButton = document.getElementById('restart');

  const pressNone = -1;
  const pressFullscreen = -2;
  const enterKey = 13 | (28 << 8);
  const backspaceKey = 8 | (14 << 8);
  // The field keeps this one character, selected: an on-screen keyboard always has something
  // to delete and sends Backspace, and with no caret nothing blinks while the player thinks.
  const sentinel = ' ';
  const overlaySeconds = 3;

  let game = null;
  const keys = [];
  let wakeWait = null;
  let woken = false;
  let resized = true;
  let finished = false;
  let againOffered = false;
  let againAsked = false;
  const errors = [];

  function wake() {
    if (wakeWait) {
      const resolve = wakeWait;
      wakeWait = null;
      resolve();
    } else {
      woken = true;
    }
  }

  function showMessage(text, restart) {
    messageText.textContent = text;
    restartButton.hidden = !restart;
    message.hidden = false;
    if (restart) restartButton.focus();
  }

  // The overlay shows when the mouse moves or the screen is tapped, and fades on its own.
  let overlayTimer = 0;
  function showOverlay() {
    overlay.classList.add('shown');
    clearTimeout(overlayTimer);
    if (!againOffered) overlayTimer = setTimeout(() => overlay.classList.remove('shown'), overlaySeconds * 1000);
  }

  // The canvas covers the page in device pixels, so the picture stays sharp at any zoom.
  function setCanvasSize(width, height) {
    if (width === canvas.width && height === canvas.height) return;
    canvas.width = width;
    canvas.height = height;
    resized = true;
    wake();
  }
  setCanvasSize(Math.round(canvas.clientWidth * devicePixelRatio),
                Math.round(canvas.clientHeight * devicePixelRatio));
  if (window.ResizeObserver) {
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      const width = Math.round(entry.contentRect.width * devicePixelRatio);
      const height = Math.round(entry.contentRect.height * devicePixelRatio);
      // The exact device pixels, where the browser knows them; a zoom that is only emulated
      // reports them unscaled, and is taken from devicePixelRatio instead.
      const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      if (box && Math.abs(box.inlineSize - width) <= 1 && Math.abs(box.blockSize - height) <= 1) {
        setCanvasSize(box.inlineSize, box.blockSize);
      } else {
        setCanvasSize(width, height);
      }
    });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(canvas);
    }
  } else {
    addEventListener('resize', () => setCanvasSize(Math.round(canvas.clientWidth * devicePixelRatio),
                                                  Math.round(canvas.clientHeight * devicePixelRatio)));
  }

  // The frame is enlarged by whole numbers with each pixel copied, then scaled smoothly to its
  // area: the copies keep the pixels sharp, the last small step keeps their sizes even.
  const frameCanvas = document.createElement('canvas');
  const enlargedCanvas = document.createElement('canvas');
  let frameImage = null;
  function show(pixels, width, height, x, y, areaWidth, areaHeight, scaleX, scaleY) {
    if (!frameImage || frameImage.width !== width || frameImage.height !== height) {
      frameCanvas.width = width;
      frameCanvas.height = height;
      frameImage = new ImageData(width, height);
    }
    frameImage.data.set(pixels);
    frameCanvas.getContext('2d').putImageData(frameImage, 0, 0);
    const enlargedWidth = width * scaleX;
    const enlargedHeight = height * scaleY;
    if (enlargedCanvas.width !== enlargedWidth || enlargedCanvas.height !== enlargedHeight) {
      enlargedCanvas.width = enlargedWidth;
      enlargedCanvas.height = enlargedHeight;
    }
    const enlarged = enlargedCanvas.getContext('2d');
    enlarged.imageSmoothingEnabled = false;
    enlarged.drawImage(frameCanvas, 0, 0, enlargedWidth, enlargedHeight);
    const screen = canvas.getContext('2d', { alpha: false });
    screen.fillStyle = '#000';
    screen.fillRect(0, 0, canvas.width, canvas.height);
    screen.imageSmoothingEnabled = true;
    screen.imageSmoothingQuality = 'high';
    screen.drawImage(enlargedCanvas, x, y, areaWidth, areaHeight);
  }

  const fullscreenSupported = !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  fullscreenButton.hidden = !fullscreenSupported;
  function toggleFullscreen() {
    if (!fullscreenSupported) return;
    const root = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      const request = root.requestFullscreen || root.webkitRequestFullscreen;
      const result = request.call(root);
      if (result && result.catch) result.catch(() => {});
    }
  }

  // The sound's worklet, made on the first key or tap: browsers start audio only after one.
  const soundBytes = fetch('vorn-sound.wasm').then((response) => {
    if (!response.ok) throw new Error('vorn-sound.wasm: ' + response.status);
    return response.arrayBuffer();
  });
  soundBytes.catch(() => {});
  const audio = {
    context: null,
    node: null,
    ready: false,
    active: false,
    epoch: -1,
    tick: -1,
    unlock() {
      if (this.context) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context || !window.AudioWorkletNode) {
        this.context = 'none';
        this.unavailable();
        return;
      }
      try {
        this.context = new Context();
      } catch (error) {
        this.context = 'none';
        this.unavailable();
        return;
      }
      const context = this.context;
      Promise.all([context.audioWorklet.addModule('sound-worklet.js'), soundBytes])
        .then(([, bytes]) => {
          this.node = new AudioWorkletNode(context, 'vorn-sound', {
            numberOfInputs: 0,
            numberOfOutputs: 1,
            outputChannelCount: [1],
            processorOptions: { bytes },
          });
          this.node.port.onmessage = (event) => this.report(event.data);
          this.node.connect(context.destination);
          this.ready = true;
        })
        .catch(() => this.unavailable());
    },
    unavailable() {
      notice.textContent = 'Sound is not available in this browser; the game plays on silently.';
      notice.hidden = false;
      showOverlay();
    },
    usable() {
      return this.ready && this.context.state !== 'closed';
    },
    resting: false,
    setActive(active) {
      this.active = active;
      if (!this.ready) return;
      if (active && this.context.state === 'suspended') this.context.resume().catch(() => {});
      if (!active && this.resting) this.rest();
    },
    // With nothing left to play the context rests, so that no audio thread runs meanwhile.
    rest() {
      if (this.context.state === 'running') this.context.suspend().catch(() => {});
    },
    send(anchor, epoch, changes) {
      this.node.port.postMessage({ anchor, epoch, changes }, [changes.buffer]);
      this.resting = false;
    },
    report(data) {
      this.epoch = data.epoch;
      this.tick = data.tick;
      this.resting = data.rest;
      if (this.resting && !this.active) this.rest();
      wake();
    },
    reported(epoch) {
      return epoch === this.epoch ? this.tick : -1;
    },
  };

  // Bounded as the game's own key queue is, so that a flood of pasted text cannot grow memory
  // without end; keys beyond the bound are dropped. False when full.
  const keysHeld = 4096;
  function pushKey(key) {
    if (keys.length >= keysHeld) return false;
    keys.push(key);
    wake();
    return true;
  }

  function typeText(text) {
    if (!game) return;
    const lines = text.split(/\r\n|\r|\n/);
    for (let i = 0; i < lines.length; ++i) {
      if (i > 0 && !pushKey(enterKey)) return;
      for (const character of lines[i]) {
        const code = game._vorn_char(character.codePointAt(0));
        if (code >= 0 && !pushKey(code)) return;
      }
    }
  }

  function pressOf(event) {
    const name = event.key;
    if (!game || !name || name.length < 2 || name.length > 31 || !/^[\x21-\x7e]+$/.test(name)) return pressNone;
    const at = game._vorn_key_name();
    for (let i = 0; i < name.length; ++i) game.HEAPU8[at + i] = name.charCodeAt(i);
    game.HEAPU8[at + name.length] = 0;
    return game._vorn_press(event.altKey ? 1 : 0, event.shiftKey ? 1 : 0);
  }

  function askAgain() {
    againAsked = true;
    wake();
  }

  function resetField() {
    if (field.value !== sentinel) field.value = sentinel;
    field.setSelectionRange(0, sentinel.length);
  }

  addEventListener('keydown', (event) => {
    audio.unlock();
    if (event.isComposing || event.keyCode === 229) return;
    if (againOffered) {
      if (event.key === 'Enter') {
        event.preventDefault();
        askAgain();
      }
      return;
    }
    if (finished) return;
    const press = pressOf(event);
    if (press === pressFullscreen) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (press !== pressNone) {
      // The function keys reach the game and keep their meaning to the browser.
      if (!/^F\d+$/.test(event.key)) event.preventDefault();
      pushKey(press);
      return;
    }
    // Typed characters arrive through the field; while it has lost the focus, from here.
    const typed = [...event.key].length === 1 && !event.ctrlKey && !event.metaKey;
    if (typed && document.activeElement !== field) {
      event.preventDefault();
      typeText(event.key);
    }
  }, true);

  field.addEventListener('beforeinput', (event) => {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      pushKey(enterKey);
    } else if (event.inputType === 'deleteContentBackward') {
      pushKey(backspaceKey);
    } else if (event.data) {
      typeText(event.data);
    } else if (event.dataTransfer) {
      typeText(event.dataTransfer.getData('text/plain'));
    } else {
      return;
    }
    event.preventDefault();
  });
  // Whatever reached the field all the same (a browser without beforeinput, a finished
  // composition) is typed, and the field is emptied again.
  field.addEventListener('input', (event) => {
    if (event.isComposing) return;
    const value = field.value;
    if (value.length === 0) pushKey(backspaceKey);
    else typeText(value.startsWith(sentinel) ? value.slice(sentinel.length) : value);
    resetField();
  });
  // A composition (a dead key, an input method) ends with its text in the field.
  field.addEventListener('compositionend', () => {
    const value = field.value;
    typeText(value.startsWith(sentinel) ? value.slice(sentinel.length) : value);
    resetField();
  });
  // A tap or a click may leave a caret in the field; the sentinel is selected again.
  document.addEventListener('selectionchange', () => {
    if (document.activeElement === field && field.selectionStart === field.selectionEnd) resetField();
  });
  field.addEventListener('focus', resetField);
  field.addEventListener('paste', (event) => {
    event.preventDefault();
    typeText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
  });
  field.addEventListener('blur', () => {
    if (!finished) setTimeout(() => field.focus({ preventScroll: true }), 0);
  });
  for (const kind of ['pointerdown', 'mousemove', 'touchstart']) {
    addEventListener(kind, (event) => {
      if (kind !== 'mousemove') audio.unlock();
      showOverlay();
      if (kind === 'pointerdown' && event.target === canvas) field.focus({ preventScroll: true });
    }, { passive: true });
  }
  fullscreenButton.addEventListener('click', () => {
    toggleFullscreen();
    field.focus({ preventScroll: true });
  });
  againButton.addEventListener('click', askAgain);
  restartButton.addEventListener('click', () => location.reload());

  const page = {
    audio,
    outputWidth: () => canvas.width,
    outputHeight: () => canvas.height,
    show,
    takeResized() {
      const was = resized;
      resized = false;
      return was;
    },
    wait(timeoutMs) {
      if (woken) {
        woken = false;
        return Promise.resolve();
      }
      return new Promise((resolve) => {
        const timer = timeoutMs >= 0 ? setTimeout(wake, timeoutMs) : 0;
        wakeWait = () => {
          clearTimeout(timer);
          resolve();
        };
      });
    },
    takeKey() {
      return keys.length > 0 ? keys.shift() : -1;
    },
    offerAgain() {
      againOffered = true;
      againButton.hidden = false;
      showOverlay();
    },
    againAsked: () => againAsked,
    finished(status) {
      finished = true;
      if (status === 0) {
        location.reload();
        return;
      }
      const report = errors.length > 0 ? errors[errors.length - 1] : 'The game stopped (status ' + status + ').';
      showMessage(report, true);
    },
  };

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage('This game needs WebAssembly, which this browser does not offer.', false);
    return;
  }

  resetField();
  field.focus({ preventScroll: true });
  showOverlay();

  const script = document.createElement('script');
  script.src = 'vorn.js';
  script.onerror = () => showMessage('The game could not be loaded (vorn.js).', true);
  script.onload = () => {
    createVorn({
      vornPage: page,
      print: (text) => console.log(text),
      printErr: (text) => errors.push(text),
      // Fetched whole rather than streamed, so that a host serving .wasm files under any type works.
      instantiateWasm(imports, receive) {
        fetch('vorn.wasm')
          .then((response) => {
            if (!response.ok) throw new Error('vorn.wasm: ' + response.status);
            return response.arrayBuffer();
          })
          .then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((result) => receive(result.instance, result.module))
          .catch((error) => showMessage('The game could not be loaded (' + error.message + ').', true));
        return {};
      },
    }).then((module) => {
      game = module;
    }, (error) => showMessage('The game could not start (' + error + ').', true));
  };
  document.head.appendChild(script);
})();
