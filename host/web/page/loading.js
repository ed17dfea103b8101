// Loads the game's module and its WebAssembly, and starts the game with `config`, the page it
// runs in. `failed` is told what could not be loaded.
export function loadGame(config, failed) {
  config.instantiateWasm = (imports, receive) => {
    // Fetched whole rather than streamed, so that a host serving .wasm files under any type works.
    fetch('vorn.wasm')
      .then((response) => {
        if (!response.ok) throw new Error('vorn.wasm: ' + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receive(result.instance, result.module))
      .catch((error) => failed('The game could not be loaded (' + error.message + ').'));
    return {};
  };
  import('./vorn.js').then(
    ({ default: createVorn }) =>
      createVorn(config).catch((error) => failed('The game could not start (' + error + ').')),
    () => failed('The game could not be loaded (vorn.js).'));
}
