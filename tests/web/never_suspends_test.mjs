// Which functions the web build leaves out of the instrumentation for suspending
// (scripts/never-suspends.mjs): every function with a path to a wait must stay in.
//
//   node --test tests/web/never_suspends_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyse } from '../../scripts/never-suspends.mjs';

// A module as wasm-dis prints it. Table slot 1 is $waits, 2 is $pure, 3 is $adds and 4 the
// import $vorn_page_ask, which suspends.
const module = `(module
 (type $i32_=>_none (func (param i32)))
 (type $i32_i32_=>_i32 (func (param i32 i32) (result i32)))
 (type $i32_=>_i32 (func (param i32) (result i32)))
 (import "a" "a" (func $vorn_page_wait (param f64)))
 (import "a" "b" (func $invoke_vi (param i32 i32)))
 (import "a" "c" (func $invoke_iii (param i32 i32 i32) (result i32)))
 (import "a" "d" (func $vorn_page_show (param i32)))
 (import "a" "e" (func $vorn_page_ask (param i32) (result i32)))
 (table $0 5 5 funcref)
 (elem (i32.const 1) $waits $pure $adds $vorn_page_ask)
 (export "main" (func $main))
 (func $waits (param $0 i32)
  (call $vorn_page_wait
   (f64.const 10)
  )
 )
 (func $pure (param $0 i32)
  (call $vorn_page_show
   (local.get $0)
  )
 )
 (func $adds (param $0 i32) (param $1 i32) (result i32)
  (i32.add
   (local.get $0)
   (local.get $1)
  )
 )
 (func $main (param $0 i32) (param $1 i32) (result i32)
  (call $through\\20a\\20pointer
   (local.get $0)
  )
  (i32.const 0)
 )
 (func $through\\20a\\20pointer (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load offset=8
    (local.get $0)
   )
  )
 )
 (func $adds\\20through\\20a\\20pointer (param $0 i32) (result i32)
  (call_indirect (type $i32_i32_=>_i32)
   (local.get $0)
   (local.get $0)
   (i32.load
    (local.get $0)
   )
  )
 )
 (func $asks\\20through\\20a\\20pointer (param $0 i32) (result i32)
  (call_indirect (type $i32_=>_i32)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $invokes\\20the\\20wait (param $0 i32)
  (call $invoke_vi
   (i32.const 1)
   (local.get $0)
  )
 )
 (func $invokes\\20the\\20pure (param $0 i32)
  (call $invoke_vi
   (i32.const 2)
   (local.get $0)
  )
 )
 (func $invokes\\20a\\20pointer (param $0 i32)
  (call $invoke_vi
   (local.get $0)
   (local.get $0)
  )
 )
 (func $invokes\\20an\\20add (param $0 i32) (result i32)
  (call $invoke_iii
   (local.get $0)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $calls\\20the\\20invoker (param $0 i32)
  (call $invokes\\20the\\20wait
   (local.get $0)
  )
 )
 (func $f\\28char\\20const*\\29 (param $0 i32)
  (call $pure
   (local.get $0)
  )
 )
 (func $f\\28char\\20const*\\2c\\20int\\29 (param $0 i32)
  (call $waits
   (local.get $0)
  )
 )
 (func $g\\28char\\20const*\\29 (param $0 i32)
  (call $pure
   (local.get $0)
  )
 )
 (func $h\\28\\29.1 (param $0 i32)
  (call $pure
   (local.get $0)
  )
 )
 (func $operator<\\28int\\2c\\20int\\29 (param $0 i32)
  (call $pure
   (local.get $0)
  )
 )
 (func $pair<int\\2c\\20int>::swap\\28\\29 (param $0 i32)
  (call $pure
   (local.get $0)
  )
 )
)
`;

const importNames = new Map([['a', '__asyncjs__vorn_page_wait'], ['b', 'invoke_vi'], ['c', 'invoke_iii'], ['d', 'vorn_page_show'],
  ['e', '__asyncjs__vorn_page_ask']]);

test('a function suspends when a chain of calls reaches a wait: direct, through a pointer of its signature, or through an invoke', () => {
  const { suspending, never } = analyse(module, importNames);
  const cases = [
    ['waits', true, 'calls the wait'],
    ['main', true, 'calls a function that calls through a pointer'],
    ['through a pointer', true, 'a pointer of the signature of $waits'],
    ['asks through a pointer', true, 'a pointer of the signature of a suspending import in the table'],
    ['invokes the wait', true, 'an invoke of the table slot of $waits'],
    ['calls the invoker', true, 'calls a function that invokes the wait'],
    ['invokes a pointer', true, 'an invoke of an unknown function of the signature of $waits'],
    ['f(char const*, int)', true, 'calls the wait'],
    ['pure', false, 'its only import does not suspend'],
    ['adds', false, 'calls nothing'],
    ['adds through a pointer', false, 'no function of its signature suspends'],
    ['invokes the pure', false, 'an invoke of the table slot of $pure'],
    ['invokes an add', false, 'an invoke of an unknown function of a signature none of which suspends'],
    ['g(char const*)', false, 'calls $pure'],
  ];
  for (const [name, suspends, why] of cases) {
    assert.equal(suspending.includes(name), suspends, `${name}: ${why}`);
    assert.equal(never.includes(name), !suspends, `${name} is listed as never suspending only when it never does`);
  }
});

test('a name the instrumentation would read as standing for others is left off the list', () => {
  const { never } = analyse(module, importNames);
  // As a pattern, "f(char const*)" also stands for "f(char const*, int)", which suspends.
  assert.ok(!never.includes('f(char const*)'));
  // "g(char const*)" stands for no function that suspends.
  assert.ok(never.includes('g(char const*)'));
  // emcc reads '.' in a listed name as a blank.
  assert.ok(!never.includes('h().1'));
  // The list is split at commas outside brackets: an operator's bracket would throw that off.
  assert.ok(!never.includes('operator<(int, int)'));
  assert.ok(never.includes('pair<int, int>::swap()'));
});

test('a module that is not as printed is refused rather than read as having no waits', () => {
  assert.throws(() => analyse('(module)\n', importNames), /no functions/);
  assert.throws(() => analyse(module.replace('(elem (i32.const 1) $waits $pure $adds $vorn_page_ask)',
    '(elem (i32.const 1) $waits)\n (elem (i32.const 2) $pure $adds $vorn_page_ask)'), importNames), /more than one element segment/);
  assert.throws(() => analyse(module.replace('(i32.const 2)\n   (local.get $0)', '(i32.const 9)\n   (local.get $0)'),
    importNames), /past the table/);
  assert.throws(() => analyse(module.replace(' (table $0 5 5 funcref)', ' (table $0 5 5 funcref)\n (table $1 1 1 funcref)'),
    importNames), /more than one table/);
  assert.throws(() => analyse(module.replace('(elem (i32.const 1)', '(elem $0 (i32.const 1)'), importNames),
    /element segment not as expected/);
  assert.throws(() => analyse(module.replace('(f64.const 10)', '(ref.func $pure)'), importNames), /reference/);
});
