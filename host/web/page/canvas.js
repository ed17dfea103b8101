// The canvas the game draws on. It covers the page in device pixels, so that the picture stays
// sharp at any zoom.
import { wake } from './waits.js';

const canvas = document.getElementById('screen');
let resized = true;
let crisp = false;

function setSize(width, height) {
  if (width === canvas.width && height === canvas.height) return;
  canvas.width = width;
  canvas.height = height;
  resized = true;
  wake();
}

function sizeFromLayout() {
  setSize(Math.round(canvas.clientWidth * devicePixelRatio), Math.round(canvas.clientHeight * devicePixelRatio));
}

export function watchSize() {
  sizeFromLayout();
  if (!window.ResizeObserver) {
    addEventListener('resize', sizeFromLayout);
    return;
  }
  const observer = new ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    const width = Math.round(entry.contentRect.width * devicePixelRatio);
    const height = Math.round(entry.contentRect.height * devicePixelRatio);
    // The exact device pixels, where the browser knows them; a zoom that is only emulated
    // reports them unscaled, and is taken from devicePixelRatio instead.
    const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (box && Math.abs(box.inlineSize - width) <= 1 && Math.abs(box.blockSize - height) <= 1) {
      setSize(box.inlineSize, box.blockSize);
    } else {
      setSize(width, height);
    }
  });
  try {
    observer.observe(canvas, { box: 'device-pixel-content-box' });
  } catch (error) {
    observer.observe(canvas);
  }
}

export const outputWidth = () => canvas.width;
export const outputHeight = () => canvas.height;

// Whole device pixels for each frame pixel, or the smooth 4:3 picture.
export function setCrisp(on) {
  crisp = on;
  resized = true;
  wake();
}

export const isCrisp = () => crisp;

// True once after each change of size or of the choice of picture, when it must be drawn again.
export function takeResized() {
  const was = resized;
  resized = false;
  return was;
}

// The frame is enlarged by whole numbers with each pixel copied, then scaled smoothly to its
// area: the copies keep the pixels sharp, the last small step keeps their sizes even. A crisp
// placement's area is the enlarged frame itself, and nothing is smoothed.
const frameCanvas = document.createElement('canvas');
const enlargedCanvas = document.createElement('canvas');
let frameImage = null;

export function show(pixels, width, height, x, y, areaWidth, areaHeight, scaleX, scaleY) {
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
  screen.imageSmoothingEnabled = areaWidth !== enlargedWidth || areaHeight !== enlargedHeight;
  screen.imageSmoothingQuality = 'high';
  screen.drawImage(enlargedCanvas, x, y, areaWidth, areaHeight);
}

