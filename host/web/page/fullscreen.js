// Full screen, where the browser offers it.
export const fullscreenSupported = !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);

export function toggleFullscreen() {
  if (!fullscreenSupported) return;
  if (document.fullscreenElement || document.webkitFullscreenElement) {
    (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    return;
  }
  const root = document.documentElement;
  const result = (root.requestFullscreen || root.webkitRequestFullscreen).call(root);
  if (result && result.catch) result.catch(() => {});
}
