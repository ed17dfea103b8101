#!/usr/bin/env node
// Lists the functions of a WebAssembly module that can never suspend: never-suspends.mjs JS OUT
// [WASM-DIS] writes to OUT, one a line, the name of every function from which no chain of calls
// reaches an import that suspends. JS is the game linked without suspending, its module beside it
// with its function names; the script's table of imports names what each import is.
//
// The build keeps these functions out of the instrumentation for suspending, which on its own
// would take in every function that calls through a pointer. Here a call through a pointer
// reaches every function of the table with its signature, and an exception-handling `invoke_*`
// import reaches the table slot it is given, or when that is not a constant every function of the
// signature its name spells. Everything is found from the module itself, so a new path to a wait
// needs no list kept by hand.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

// The imports that suspend: the page's waits (EM_ASYNC_JS) and the runtime's own.
const suspendingImport = new RegExp(
  '^(__asyncjs__.*|emscripten_sleep|emscripten_wget.*|emscripten_idb_.*|SDL_Delay|' +
    'emscripten_scan_registers|emscripten_lazy_load_code|emscripten_fiber_swap|__wasi_fd_sync|' +
    '_emval_await|_dlopen_js)$');

const letterTypes = { i: 'i32', j: 'i64', f: 'f32', d: 'f64' };

// The signature of a (func …) or (type …) line: its parameter types, then "=>" and its results.
function signature(text) {
  const types = (clause) =>
    [...text.matchAll(new RegExp(`\\(${clause}((?:\\s+(?:\\$[^\\s()]+|[a-z0-9]+))*)\\)`, 'g'))]
      .flatMap((match) => match[1].trim().split(/\s+/).filter((word) => word && !word.startsWith('$')));
  return `${types('param').join(' ')}=>${types('result').join(' ')}`;
}

// The signature of the function an `invoke_*` import calls: its letters after the underscore are
// the result (v for none), then the parameters.
function invokeTarget(name) {
  const letters = name.slice('invoke_'.length);
  if (!/^[vijfd][ijfd]*$/.test(letters)) return null;
  const result = letters[0] === 'v' ? '' : letterTypes[letters[0]];
  return `${[...letters.slice(1)].map((letter) => letterTypes[letter]).join(' ')}=>${result}`;
}

const unescape = (name) =>
  name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));

// From the module's text: each function's calls, the table, and which functions can suspend.
// `importNames` maps each import's name in the module to the name of what the script passes.
export function analyse(wat, importNames) {
  const types = new Map();
  const imports = new Map();
  const functions = new Map();
  const table = [];
  let tableBase = 0;
  let tables = 0;
  let current = null;
  // An `invoke_*` call waiting for its first operand, the function it calls.
  let invoke = null;
  for (const line of wat.split('\n')) {
    let match;
    if (invoke) {
      const constant = /^\s*\(i32\.const (\d+)\)/.exec(line);
      if (constant) invoke.func.invokes.add(Number(constant[1]));
      else invoke.func.calls.add(invoke.callee);
      invoke = null;
    }
    if ((match = /^ \(type (\$[^\s()]+) \(func(.*)\)\)$/.exec(line))) {
      types.set(match[1], signature(match[2]));
    } else if ((match = /^ \(import "[^"]*" "([^"]*)" \(func (\$[^\s()]+)(.*)\)\)$/.exec(line))) {
      const name = importNames.get(match[1]) ?? match[1];
      imports.set(match[2], { name, signature: signature(match[3]) });
    } else if ((match = /^ \(func (\$[^\s()]+)(.*)$/.exec(line))) {
      const sets = { calls: new Set(), indirect: new Set(), invokes: new Set() };
      current = { signature: signature(match[2]), ...sets };
      functions.set(match[1], current);
    } else if (line.startsWith(' (elem')) {
      match = /^ \(elem \(i32\.const (\d+)\)((?: \$[^\s()]+)*)\)$/.exec(line);
      if (!match) throw new Error(`an element segment not as expected: ${line.slice(0, 80)}`);
      if (table.length > 0) throw new Error('more than one element segment');
      tableBase = Number(match[1]);
      table.push(...match[2].trim().split(' '));
      current = null;
    } else if (line.startsWith(' (table') && ++tables > 1) {
      throw new Error('more than one table');
    } else if (/^ \(/.test(line)) {
      current = null;
    } else if (current) {
      if (line.includes('(ref.func ')) throw new Error('a function taken as a reference, which is not followed');
      for (const [, callee] of line.matchAll(/\(call (\$[^\s()]+)/g)) {
        // An invoke of a function known where it is called calls that function only.
        const invokes = imports.get(callee)?.name.startsWith('invoke_');
        if (invokes && line.trimEnd().endsWith(callee)) invoke = { func: current, callee };
        else current.calls.add(callee);
      }
      for (const [, type] of line.matchAll(/\(call_indirect (?:\$[^\s()]+ )?\(type (\$[^\s()]+)\)/g)) {
        if (!types.has(type)) throw new Error(`call_indirect of unknown type ${type}`);
        current.indirect.add(types.get(type));
      }
    }
  }
  if (functions.size === 0) throw new Error('no functions found: is this the text of a module?');

  const targets = new Map();
  for (const name of table) {
    const func = functions.get(name) ?? imports.get(name);
    if (!func) throw new Error(`the table holds ${name}, which is neither a function nor an import`);
    if (!targets.has(func.signature)) targets.set(func.signature, []);
    targets.get(func.signature).push(name);
  }
  const callers = new Map();
  const edge = (from, to) => {
    if (!callers.has(to)) callers.set(to, []);
    callers.get(to).push(from);
  };
  const suspending = new Set();
  const pending = [];
  const suspend = (name) => {
    if (suspending.has(name)) return;
    suspending.add(name);
    pending.push(name);
  };
  for (const [name, { name: bare }] of imports)
    if (suspendingImport.test(bare) || suspendingImport.test(bare.replace(/^_/, ''))) suspend(name);
  for (const [name, func] of functions) {
    for (const callee of func.calls) {
      const bare = imports.get(callee)?.name ?? '';
      if (!bare.startsWith('invoke_')) {
        edge(name, callee);
        continue;
      }
      const target = invokeTarget(bare);
      if (target === null) suspend(name);
      else func.indirect.add(target);
    }
    for (const target of func.indirect) {
      for (const callee of targets.get(target) ?? []) edge(name, callee);
    }
    for (const slot of func.invokes) {
      if (table[slot - tableBase] === undefined) {
        throw new Error(`${name} invokes table slot ${slot}, past the table`);
      }
      edge(name, table[slot - tableBase]);
    }
  }
  while (pending.length > 0) for (const caller of callers.get(pending.pop()) ?? []) suspend(caller);

  const names = (set) => [...set].map((name) => unescape(name.slice(1)));
  const canSuspend = names([...suspending].filter((name) => functions.has(name)));
  return {
    suspending: canSuspend,
    never: names([...functions.keys()].filter((name) => !suspending.has(name)))
      .filter((name) => listable(name, canSuspend)),
  };
}

// Whether `name` can go on the list as it is. emcc reads '.', '#' and '?' in a listed name as
// other characters; the instrumentation splits the list at commas outside brackets, and reads
// '*' as any text: such a name would stand for others, so it is left off where it could stand for
// a function that suspends.
function listable(name, canSuspend) {
  if (/[.#?]/.test(name)) return false;
  if (name.includes(',') && !commasInBrackets(name)) return false;
  if (!name.includes('*')) return true;
  const literal = (part) => part.replace(/[\\^$.|?+()[\]{}]/g, '\\$&');
  const pattern = new RegExp(`^${name.split('*').map(literal).join('.*')}$`);
  return !canSuspend.some((other) => pattern.test(other));
}

// True when every bracket of `name` closes in order and each comma is inside some bracket.
function commasInBrackets(name) {
  const closing = { '(': ')', '<': '>', '[': ']', '{': '}' };
  const open = [];
  for (const character of name) {
    if (closing[character]) open.push(closing[character]);
    else if (')>]}'.includes(character) && open.pop() !== character) return false;
    else if (character === ',' && open.length === 0) return false;
  }
  return open.length === 0;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [js, out, disassembler = 'wasm-dis'] = process.argv.slice(2);
  if (!js || !out) {
    console.error('usage: never-suspends.mjs JS OUT [WASM-DIS]');
    process.exit(2);
  }
  const wasm = js.replace(/\.js$/, '.wasm');
  const table = /asmLibraryArg\s*=\s*\{([^}]*)\}/.exec(readFileSync(js, 'utf8'));
  if (!table) {
    console.error(`${js}: no table of the module's imports`);
    process.exit(1);
  }
  const pairs = [...table[1].matchAll(/"([^"]+)"\s*:\s*([\w$]+)/g)];
  const importNames = new Map(pairs.map((match) => [match[1], match[2]]));
  const wat = execFileSync(disassembler, [wasm], { maxBuffer: 1 << 30, encoding: 'utf8' });
  const { suspending, never } = analyse(wat, importNames);
  // A module whose entry cannot reach a wait was not read right, or is not the game.
  if (!suspending.some((name) => name === 'main' || name === '__main_argc_argv')) {
    console.error(`${wasm}: main never reaches a suspending import; the module was not read right`);
    process.exit(1);
  }
  // emcc reads the list one name a line, so a name may hold commas.
  writeFileSync(out, never.map((name) => `${name}\n`).join(''));
  console.log(`${wasm}: ${suspending.length} functions can suspend, ${never.length} never do`);
}
