// The explorer page as unpacked from the tools package, opened from disk in
// headless Chromium: it shows the package's version and the floor file that
// the native floorgen writes for the same seed, and nothing fails.
//   node explorer_from_zip.js PAGE NATIVE_FLOORGEN VERSION
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const { Chrome } = require(path.join(__dirname, '..', 'web', 'chrome'));

async function main() {
  const [page, floorgen, version] = process.argv.slice(2);
  const chrome = await Chrome.launch();
  try {
    const tab = await chrome.newPage();
    const cases = [['sector', 12345, undefined], ['area', 4294967295, undefined], ['hall', 7, 2]];
    for (const [kind, seed, floorType] of cases) {
      const params = new URLSearchParams({ kind, seed: String(seed) });
      const args = ['generate', kind, '--seed', String(seed), '--out', '-'];
      if (floorType !== undefined) {
        params.set('floorType', String(floorType));
        args.push('--floor-type', String(floorType));
      }
      await tab.goto(`${pathToFileURL(page)}?${params}`);
      const text = await tab.eval("document.getElementById('floor-file').textContent");
      assert.equal(text, execFileSync(floorgen, args).toString('latin1'), `${kind} seed ${seed}`);
      assert.equal(await tab.eval("document.getElementById('message').textContent"), '', `${kind} seed ${seed}`);
    }
    assert.equal(await tab.eval("document.getElementById('version').textContent"), version);
    assert.deepEqual(tab.problems, [], 'exceptions or errors in the console');
  } finally {
    await chrome.close();
  }
}

main().then(() => console.log('explorer from the package: floors and version as expected'), (error) => {
  console.error(`FAIL: ${error.message}`);
  process.exit(1);
});
