// The golden catalog holds in WebAssembly: the page's own module, run under
// Node, gives every catalogued seed the catalogued XXH3-64 of its file.
//   VARNAK_EXPLORER_MODULE  build-web/explorer.js
//   VARNAK_CATALOG          the catalog folder (tests/data)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const MODULE = process.env.VARNAK_EXPLORER_MODULE;
const CATALOG = process.env.VARNAK_CATALOG;
assert.ok(MODULE && fs.existsSync(MODULE), 'VARNAK_EXPLORER_MODULE must name build-web/explorer.js');
assert.ok(CATALOG && fs.existsSync(CATALOG), 'VARNAK_CATALOG must name the catalog folder');

const api = require(path.resolve(MODULE));

// Catalog files are named after the generator, halls with their floor type.
function catalogKind(file) {
  const match = /^(area|sector|hall_type(-?\d+))\.hashes$/.exec(file);
  if (!match) return null;
  return match[2] === undefined ? { kind: match[1], floorType: 0 } : { kind: 'hall', floorType: Number(match[2]) };
}

const lines = (file) => fs.readFileSync(file, 'latin1').split('\n').filter((line) => line !== '')
  .map((line) => {
    const [seed, rest] = line.split(' ');
    return { seed: Number(seed), rest };
  });

// The catalog's cells, row-major, one character a code.
const CELL_DIGITS = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';

function firstDifference(expected, actual, side) {
  if (!expected) return 'no catalogued cells for this seed';
  for (let i = 0; i < side * side; ++i) {
    const code = CELL_DIGITS.indexOf(expected[i]);
    if (code !== actual[i]) {
      return `first differing cell row ${Math.floor(i / side)} column ${i % side}: expected ${code}, actual ${actual[i]}`;
    }
  }
  return 'every cell the same (only the trailing value or the layout differs)';
}

const files = fs.readdirSync(CATALOG).filter((file) => catalogKind(file)).sort();

test('the catalog names every generator and hall floor type it should', () => {
  const names = files.map((file) => file.replace(/\.hashes$/, ''));
  for (const name of ['area', 'sector', 'hall_type-1', 'hall_type0', 'hall_type1', 'hall_type2', 'hall_type3']) assert.ok(names.includes(name), name);
});

for (const file of files) {
  test(`${file} holds in WebAssembly`, (t) => {
    const { kind, floorType } = catalogKind(file);
    const expected = lines(path.join(CATALOG, file));
    assert.ok(expected.length >= 1000, `only ${expected.length} seeds in ${file}`);
    const cellsFile = path.join(CATALOG, file.replace(/\.hashes$/, '.cells'));
    const cells = fs.existsSync(cellsFile) ? new Map(lines(cellsFile).map(({ seed, rest }) => [seed, rest])) : new Map();
    const wrong = [];
    const started = performance.now();
    for (const { seed, rest } of expected) {
      const floor = api.makeFloor(kind, seed, floorType);
      if (floor.hash !== rest) {
        wrong.push(`seed ${seed}: hash ${floor.hash}, catalog ${rest}; ${firstDifference(cells.get(seed), floor.cells, floor.side)}`);
      }
    }
    const ms = performance.now() - started;
    t.diagnostic(`${expected.length} seeds in ${ms.toFixed(0)} ms (${(ms / expected.length).toFixed(3)} ms a floor with its hash)`);
    assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} of ${expected.length} seeds differ`);
  });
}

test('the catalog\'s whole floor files come out of the module byte for byte', () => {
  const floors = fs.readdirSync(CATALOG).filter((file) => file.endsWith('.floor'));
  assert.ok(floors.length >= 3, `only ${floors.length} whole floor files`);
  for (const file of floors) {
    const match = /^(.*)_(\d+)\.floor$/.exec(file);
    assert.ok(match, `unexpected name ${file}`);
    const { kind, floorType } = catalogKind(`${match[1]}.hashes`);
    const floor = api.makeFloor(kind, Number(match[2]), floorType);
    assert.equal(floor.text, fs.readFileSync(path.join(CATALOG, file), 'latin1'), file);
  }
});
