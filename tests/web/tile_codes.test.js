// The page's tile table is floorgen's: the module's tileCodes() gives every
// code with the fields of `floorgen codes --format json`, and the palette
// names each code as the table does.
//   VARNAK_EXPLORER_MODULE  build-web/explorer.js
//   VARNAK_FLOORGEN         the native floorgen
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const MODULE = process.env.VARNAK_EXPLORER_MODULE;
const FLOORGEN = process.env.VARNAK_FLOORGEN;
assert.ok(MODULE && fs.existsSync(MODULE), 'VARNAK_EXPLORER_MODULE must name build-web/explorer.js');
assert.ok(FLOORGEN && fs.existsSync(FLOORGEN), 'VARNAK_FLOORGEN must name the native floorgen');

const api = require(path.resolve(MODULE));
const native = JSON.parse(execFileSync(FLOORGEN, ['codes', '--format', 'json'], { encoding: 'utf8' }));

for (const table of ['dungeon', 'hall']) {
  test(`the module's ${table} codes are floorgen's, field by field`, () => {
    // The glyph is the text map's, which the page does not show.
    const expected = native[table].codes.map(({ glyph, ...fields }) => fields);
    assert.deepEqual(api.tileCodes(table), expected);
  });

  test(`the palette names every ${table} code it draws as the table does`, () => {
    const byCode = new Map(native[table].codes.map((row) => [row.code, row]));
    for (const look of api.palette()[table]) {
      assert.ok(byCode.has(look.code), `the palette draws ${look.code}, which the table lacks`);
      assert.equal(look.name, byCode.get(look.code).name, `code ${look.code}`);
    }
  });
}
