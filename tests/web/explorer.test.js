// The floor explorer page in a real browser (headless Chromium), opened from
// file:// as a user opens it, against the native floorgen's floor files.
//   VARNAK_EXPLORER  the page (build-web/explorer.html)
//   VARNAK_FLOORGEN  the native floorgen
//   VARNAK_WEB_ARTIFACTS  folder for the screenshots
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { pathToFileURL } = require('node:url');

const { Chrome, pollUntil } = require('./chrome');
const { decodePng } = require('./png');

const PAGE = process.env.VARNAK_EXPLORER;
const FLOORGEN = process.env.VARNAK_FLOORGEN;
const ARTIFACTS = process.env.VARNAK_WEB_ARTIFACTS || path.join(os.tmpdir(), 'varnak-web');
assert.ok(PAGE && fs.existsSync(PAGE), 'VARNAK_EXPLORER must name the built page');
assert.ok(FLOORGEN && fs.existsSync(FLOORGEN), 'VARNAK_FLOORGEN must name the native floorgen');

const CELL = 24;  // the page's pixels per cell

let chrome;
let page;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'varnak-web-files-'));

before(async () => {
  chrome = await Chrome.launch();
  page = await chrome.newPage();
});

after(async () => {
  if (chrome) await chrome.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

function nativeFile(kind, seed, floorType) {
  const args = ['generate', kind, '--seed', String(seed), '--out', '-'];
  if (floorType !== undefined) args.push('--floor-type', String(floorType));
  return execFileSync(FLOORGEN, args);
}

function address(params) {
  return `${pathToFileURL(PAGE)}?${new URLSearchParams(params)}`;
}

async function open(params) {
  await page.goto(address(params));
}

const fileText = () => page.eval("document.getElementById('floor-file').textContent");
const message = () => page.eval("document.getElementById('message').textContent");
const shownTitle = () => page.eval('document.body.dataset.shown || ""');

const waitUntil = (expression, what) => pollUntil(() => page.eval(expression), what);

function assertNoProblems() {
  assert.deepEqual(page.problems, [], 'exceptions or errors in the console');
}

// Top-left corner of the floor's cell (0, 0) in the viewport.
async function floorOrigin() {
  return JSON.parse(await page.eval(`(() => {
    const canvas = document.getElementById('floor-canvas');
    const box = canvas.getBoundingClientRect();
    return JSON.stringify({ x: box.left + Number(canvas.dataset.originX), y: box.top + Number(canvas.dataset.originY) });
  })()`));
}

test('the file text of every generator and floor type equals native floorgen byte for byte', async (t) => {
  const seeds = [0, 1, 12345, 2147483648, 4294967295, 3735928559];
  const cases = [];
  for (const kind of ['area', 'sector']) for (const seed of seeds) cases.push({ kind, seed });
  for (const floorType of [-1, 0, 1, 2, 3, 2147483647]) {
    for (const seed of [0, 777, 4294967295]) cases.push({ kind: 'hall', seed, floorType });
  }
  const generate = [];
  const draw = [];
  for (const { kind, seed, floorType } of cases) {
    const params = { kind, seed: String(seed) };
    if (floorType !== undefined) params.floorType = String(floorType);
    await open(params);
    const expected = nativeFile(kind, seed, floorType).toString('latin1');
    assert.equal(await fileText(), expected, `${kind} seed ${seed} floor type ${floorType}`);
    assert.equal(await message(), '');
    assert.equal(await shownTitle(), floorType === undefined ? `${kind} (${kind === 'area' ? 'varnak' : 'varnak2'}), seed ${seed}`
      : `hall (varnak3), seed ${seed}, floor type ${floorType}`);
    assertNoProblems();
    generate.push(Number(await page.eval('document.body.dataset.generateMs')));
    draw.push(Number(await page.eval('document.body.dataset.drawMs')));
  }
  const mean = (list) => (list.reduce((a, b) => a + b, 0) / list.length).toFixed(2);
  t.diagnostic(`${cases.length} floors on load: generate ${mean(generate)} ms, draw ${mean(draw)} ms on average`);
  t.diagnostic(`last page ready ${await page.eval('document.body.dataset.readyMs')} ms after navigation began`);
});

test('the module makes every floor asked for in the page, and the next-seed key shows each next floor', async (t) => {
  await open({ kind: 'sector', seed: '1' });
  for (const [kind, floorType] of [['area', 0], ['sector', 0], ['hall', 2]]) {
    // 500 floors in one go, each summed up; every 50th with its whole text.
    const floors = JSON.parse(await page.eval(`(() => {
      const floors = [];
      for (let i = 0; i < 500; ++i) {
        const seed = i * 2654435761 % 4294967296;
        const floor = Module.makeFloor('${kind}', seed, ${floorType});
        floors.push({
          asked: seed, seed: floor.seed, kind: floor.kind, side: floor.side, cells: floor.cells.length,
          numbers: (floor.text.match(/-?[0-9]+/g) || []).length, hash: floor.hash,
          hashOfText: Module.hashBytes(new TextEncoder().encode(floor.text)),
          text: i % 50 === 0 ? floor.text : undefined,
        });
      }
      return JSON.stringify(floors);
    })()`));
    assert.equal(floors.length, 500, `${kind}: floors made`);
    const side = kind === 'hall' ? 15 : 24;
    for (const floor of floors) {
      const what = `${kind} seed ${floor.asked}`;
      assert.equal(floor.kind, kind, what);
      assert.equal(floor.seed, floor.asked, what);
      assert.equal(floor.side, side, what);
      assert.equal(floor.cells, side * side, what);
      assert.equal(floor.numbers, side * side + 1, `${what}: numbers in the file text`);
      assert.equal(floor.hash, floor.hashOfText, `${what}: the hash shown is the text's`);
      if (floor.text !== undefined) {
        const native = nativeFile(kind, floor.asked, kind === 'hall' ? floorType : undefined);
        assert.equal(floor.text, native.toString('latin1'), what);
      }
    }
    assert.ok(new Set(floors.map((floor) => floor.hash)).size > 1, `${kind}: every seed gave the same floor`);
  }
  // As a user steps through seeds: each key press shows the next seed's floor.
  for (const [kind, floorType] of [['area', 0], ['sector', 0], ['hall', 2]]) {
    await open({ kind, seed: '1000', floorType: String(floorType) });
    for (let seed = 1001; seed <= 1020; ++seed) {
      await page.key('ArrowRight', 'ArrowRight', 39);
      assert.equal(await page.eval("document.getElementById('seed').value"), String(seed));
      assert.equal(await fileText(),
        nativeFile(kind, seed, kind === 'hall' ? floorType : undefined).toString('latin1'), `${kind} seed ${seed}`);
      assert.ok((await shownTitle()).includes(`seed ${seed}`), `${kind} seed ${seed}: ${await shownTitle()}`);
    }
    t.diagnostic(`${kind}: 500 floors made by the module, 20 shown by the next-seed key`);
  }
  assertNoProblems();
});

test('a bad address shows a message, no floor and no exception', async () => {
  const cases = [
    [{ kind: 'sector', seed: 'abc' }, "seed 'abc' is not a number from 0 to 4294967295"],
    [{ kind: 'sector', seed: '4294967296' }, "seed '4294967296' is not a number"],
    [{ kind: 'area', seed: '-1' }, "seed '-1' is not a number"],
    [{ kind: 'area', seed: '' }, "seed '' is not a number"],
    [{ kind: 'area', seed: '0x10' }, "seed '0x10' is not a number"],
    [{ kind: 'dungeon', seed: '5' }, "unknown generator 'dungeon'"],
    [{ kind: 'hall', seed: '5', floorType: 'two' }, "floor type 'two' is not a signed 32-bit integer"],
    [{ kind: 'hall', seed: '5', floorType: '2147483648' }, "floor type '2147483648' is not"],
    [{ kind: 'sector', seed: '5', view: 'sheet', count: '0' }, 'a sheet holds 1 to'],
  ];
  for (const [params, expected] of cases) {
    // A floor first, so that a pane left over from it would show.
    await open({ kind: 'area', seed: '3' });
    await open(params);
    const what = JSON.stringify(params);
    assert.match(await message(), new RegExp(expected.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')), what);
    assert.equal(await fileText(), '', what);
    assert.equal(await shownTitle(), '');
    // Neither an empty file pane with its bare hash label nor an empty sheet.
    assert.equal(await page.eval("document.getElementById('floor-view').hidden"), true, what);
    assert.equal(await page.eval("document.getElementById('sheet').hidden"), true, what);
    // The generator box shows the address's generator, or nothing for an unknown one.
    assert.equal(await page.eval("document.getElementById('kind').value"), params.kind === 'dungeon' ? '' : params.kind,
      what);
    assertNoProblems();
  }
});

test('the page shows the project\'s version, the one floorgen --version prints', async () => {
  await open({ kind: 'sector', seed: '1' });
  const version = execFileSync(FLOORGEN, ['--version']).toString().trim().replace(/^floorgen /, '');
  assert.match(version, /^\d+\.\d+\.\d+/);
  assert.equal(await page.eval("document.getElementById('version').textContent"), version);
  assert.match(await page.eval('document.title + document.body.innerText'), new RegExp(version.replace(/\./g, '\\.')));
});

test('a random seed shows the seed it took, in the form and the address', async () => {
  await open({ kind: 'area', seed: 'random' });
  const seed = await page.eval("document.getElementById('seed').value");
  assert.match(seed, /^\d+$/);
  assert.equal(await page.eval("new URLSearchParams(location.search).get('seed')"), seed);
  assert.equal(await fileText(), nativeFile('area', seed).toString('latin1'));
  assertNoProblems();
});

test('hovering a cell shows its row, column, code, name and place in the file', async () => {
  for (const [kind, seed, floorType, side] of [['sector', 12345, undefined, 24], ['hall', 99, 2, 15]]) {
    const params = { kind, seed: String(seed) };
    if (floorType !== undefined) params.floorType = String(floorType);
    await open(params);
    const numbers = nativeFile(kind, seed, floorType).toString('latin1').split('\r\n').slice(6, 6 + side * side)
      .map((line) => Number.parseInt(line.trim(), 10));
    const origin = await floorOrigin();
    const cells = [[0, 0], [0, side - 1], [side - 1, 0], [side - 1, side - 1], [3, 5], [side - 2, 7]];
    for (const [row, column] of cells) {
      await page.mouseMove(origin.x + column * CELL + CELL / 2, origin.y + row * CELL + CELL / 2);
      const info = JSON.parse(await page.eval("JSON.stringify({ ...document.getElementById('cell-info').dataset, text: document.getElementById('cell-info').textContent })"));
      const index = column * side + (side - 1 - row);
      assert.equal(Number(info.row), row);
      assert.equal(Number(info.column), column);
      assert.equal(Number(info.index), index);
      assert.equal(Number(info.code), numbers[index], `${kind} cell (${row}, ${column})`);
      assert.match(info.text, new RegExp(`^row ${row}, column ${column}: code ${numbers[index]}, `));
      assert.match(info.text, new RegExp(`number ${index} of the file's list .* line ${index + 7}$`));
      // The file pane marks that line, the number of this cell.
      const marked = await page.eval("CSS.highlights.get('cell-line').values().next().value.toString()");
      assert.equal(marked, `\t\t\t${numbers[index]},`);
    }
    assertNoProblems();
  }
});

test('a dropped or picked floor file is drawn with its text and checked against the plug-in layout', async () => {
  await open({ kind: 'sector', seed: '1' });
  const hall = path.join(scratch, 'Floore.json');
  fs.writeFileSync(hall, nativeFile('hall', 4242, 2));
  const origin = await floorOrigin();
  await page.dropFiles(origin.x + 100, origin.y + 100, [hall]);
  await waitUntil("(document.body.dataset.shown || '').startsWith('Floore.json')", 'the dropped hall');
  assert.equal(await shownTitle(), 'Floore.json: hall, floor type 2');
  assert.equal(await fileText(), fs.readFileSync(hall, 'latin1'));
  assert.match(await page.eval("document.getElementById('file-note').textContent"), /^Exactly as the plug-in writes it/);
  assert.equal(await message(), '');

  // The same numbers with LF line ends: drawn, and the line ends named as the only difference.
  const area = path.join(scratch, 'Floor.json');
  fs.writeFileSync(area, nativeFile('area', 77).toString('latin1').replace(/\r\n/g, '\n'));
  await page.setInputFiles('#open-file', [area]);
  await waitUntil("(document.body.dataset.shown || '').startsWith('Floor.json')", 'the picked area floor');
  assert.equal(await shownTitle(), 'Floor.json: area floor');
  const lfNote = await page.eval("document.getElementById('file-note').textContent");
  assert.match(lfNote, /except for its line ends: it has LF line ends where the plug-in writes CR LF/);
  assert.doesNotMatch(lfNote, /from line \d+ on/);

  // LF line ends and line 10 indented with spaces: the first line that differs, and the line ends too.
  const edited = path.join(scratch, 'Edited.json');
  const editedLines = nativeFile('area', 77).toString('latin1').split('\r\n');
  editedLines[9] = editedLines[9].replace('\t\t\t', '      ');
  fs.writeFileSync(edited, editedLines.join('\n'));
  await page.setInputFiles('#open-file', [edited]);
  await waitUntil("(document.body.dataset.shown || '').startsWith('Edited.json')", 'the edited area floor');
  assert.match(await page.eval("document.getElementById('file-note').textContent"),
    /differs from what the plug-in writes from line 10 on; it also has LF line ends where the plug-in writes CR LF/);

  // A byte-order mark before the plug-in's very bytes: read, named, and not passed as the plug-in's layout.
  const marked = path.join(scratch, 'Marked.json');
  fs.writeFileSync(marked, Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), nativeFile('sector', 5)]));
  await page.dropFiles(300, 300, [marked]);
  await waitUntil("(document.body.dataset.shown || '').startsWith('Marked.json')", 'the file with a byte-order mark');
  const markedNote = await page.eval("document.getElementById('file-note').textContent");
  assert.match(markedNote, /^It is UTF-8 text with a byte-order mark; floor files are plain ASCII without a byte-order mark\. /);
  assert.match(markedNote, /differs from what the plug-in writes from line 1 on/);

  // The floor type is the last number minus one, also where that leaves 32 bits.
  const lowest = path.join(scratch, 'Lowest.json');
  const lowestLines = nativeFile('hall', 4242, 2).toString('latin1').split('\r\n');
  lowestLines[6 + 15 * 15] = lowestLines[6 + 15 * 15].replace(/-?\d+/, '-2147483648');
  fs.writeFileSync(lowest, lowestLines.join('\r\n'));
  await page.dropFiles(300, 300, [lowest]);
  await waitUntil("(document.body.dataset.shown || '').startsWith('Lowest.json')", 'the hall with the lowest last number');
  assert.equal(await shownTitle(), 'Lowest.json: hall, floor type -2147483649');
  assert.match(await page.eval("document.getElementById('file-note').textContent"), /The last number is -2147483648\./);
  assertNoProblems();
});

test('the save button saves the floor file under the plug-in\'s file name, byte for byte', async () => {
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  await chrome.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  for (const [kind, seed, floorType, name] of [['hall', 12, 1, 'Floore.json'], ['area', 12, undefined, 'Floor.json']]) {
    const params = { kind, seed: String(seed) };
    if (floorType !== undefined) params.floorType = String(floorType);
    await open(params);
    assert.equal(await page.eval("document.getElementById('save-file').textContent"), `save as ${name}`);
    await page.eval("document.getElementById('save-file').click()");
    const saved = path.join(downloads, name);
    await pollUntil(() => fs.existsSync(saved), `${name} to be saved`);
    assert.ok(fs.readFileSync(saved).equals(nativeFile(kind, seed, floorType)), `${name} differs from floorgen's`);
    fs.rmSync(saved);
  }
  assertNoProblems();
});

test('a dropped file that is not a floor file shows a message, keeps the floor and throws nothing', async () => {
  await open({ kind: 'sector', seed: '2' });
  const before_ = await fileText();
  const good = nativeFile('sector', 3).toString('latin1');
  const list = (n, value = '0') => JSON.stringify({ intList: { dungeonvalue: Array(n).fill(0).map(() => JSON.parse(value)) } });
  const cases = [
    ['notes.txt', 'hello', 'it is not JSON'],
    ['empty.json', '', 'it is not JSON'],
    ['binary.json', Buffer.from([0, 255, 1, 254, 0x89, 0x50, 0x4e, 0x47]), 'it is not JSON'],
    ['array.json', '[1, 2, 3]', 'it has no "intList" object'],
    ['null.json', 'null', 'it has no "intList" object'],
    ['nolist.json', '{"intList": {"dungeonvalue": 3}}', 'it has no "intList" object'],
    ['short.json', list(576), 'its list holds 576 numbers'],
    ['fraction.json', good.replace('\t\t\t0,', '\t\t\t1.5,'), 'is not a signed 32-bit integer'],
    ['large.json', good.replace('\t\t\t0,', '\t\t\t2147483648,'), 'is not a signed 32-bit integer'],
    ['text.json', good.replace('\t\t\t0,', '\t\t\t"0",'), 'is not a signed 32-bit integer'],
    ['cut.json', good.slice(0, 2000), 'it is not JSON'],
    ['huge.json', Buffer.alloc(2 << 20, 0x20), 'bytes long'],
    ['nested.json', list(577, '[0]'), 'its list holds lists, not numbers'],
    ['deep.json', `{"intList": {"dungeonvalue": ${'['.repeat(20000)}${']'.repeat(20000)}}}`, 'its list holds lists, not numbers'],
    // UTF-16 with and without its byte-order mark, as editors on Windows save it.
    ...[['le', 'little'], ['be', 'big']].flatMap(([order, endian]) => [false, true].map((mark) => {
      const bytes = Buffer.from((mark ? '\ufeff' : '') + good, 'utf16le');
      if (order === 'be') bytes.swap16();
      return [`utf16${order}${mark ? '-bom' : ''}.json`, bytes,
        `it is UTF-16 text (${endian}-endian); floor files are plain ASCII without a byte-order mark`];
    })),
  ];
  for (const [name, content, reason] of cases) {
    const file = path.join(scratch, name);
    fs.writeFileSync(file, content);
    await page.eval("document.getElementById('message').textContent = ''");
    await page.dropFiles(300, 300, [file]);
    await waitUntil("document.getElementById('message').textContent !== ''", `the message for ${name}`);
    const text = await message();
    assert.ok(text.startsWith(`${name} is not a floor file: `), text);
    assert.ok(text.includes(reason), `${name}: ${text}`);
    assert.equal(await fileText(), before_, `${name} replaced the floor`);
  }
  assertNoProblems();
});

test('previous and next seed keys step through the seeds, wrapping at both ends', async () => {
  await open({ kind: 'area', seed: '4294967295' });
  await page.key('ArrowRight', 'ArrowRight', 39);
  assert.equal(await page.eval("new URLSearchParams(location.search).get('seed')"), '0');
  assert.equal(await fileText(), nativeFile('area', 0).toString('latin1'));
  await page.key('ArrowLeft', 'ArrowLeft', 37);
  await page.key('ArrowLeft', 'ArrowLeft', 37);
  assert.equal(await page.eval("document.getElementById('seed').value"), '4294967294');
  assert.equal(await fileText(), nativeFile('area', 4294967294).toString('latin1'));
  assertNoProblems();
});

test('the sheet shows consecutive spread seeds, opens one on a click and pages on', async () => {
  await open({ kind: 'hall', seed: '5', floorType: '1', view: 'sheet', count: '12' });
  const seeds = JSON.parse(await page.eval("JSON.stringify([...document.querySelectorAll('#sheet figure')].map((f) => f.dataset.seed))"));
  assert.equal(seeds.length, 12);
  assert.equal(seeds[0], '5');
  assert.equal(new Set(seeds).size, 12);
  assert.equal(await page.eval("document.querySelectorAll('#sheet figure canvas').length"), 12);
  // One legend for the sheet, naming the stairs and entrance every hall has.
  const legend = JSON.parse(await page.eval("JSON.stringify([...document.querySelectorAll('#sheet-legend li')].map((li) => li.dataset.code))"));
  assert.ok(legend.includes('33') && legend.includes('34'), legend.join());

  // The next sheet carries on where this one stopped.
  await page.key('ArrowRight', 'ArrowRight', 39);
  const nextFirst = await page.eval("document.querySelector('#sheet figure').dataset.seed");
  await page.key('ArrowLeft', 'ArrowLeft', 37);
  assert.equal(await page.eval("document.querySelector('#sheet figure').dataset.seed"), '5');
  await open({ kind: 'hall', seed: '5', floorType: '1', view: 'sheet', count: '13' });
  assert.equal(await page.eval("document.querySelectorAll('#sheet figure')[12].dataset.seed"), nextFirst);

  // The sheet size chosen on the page, not only in the address.
  await page.eval(`(() => {
    const count = document.getElementById('count');
    count.value = '5';
    count.dispatchEvent(new Event('change'));
  })()`);
  assert.equal(await page.eval("document.querySelectorAll('#sheet figure').length"), 5);
  assert.equal(await page.eval("new URLSearchParams(location.search).get('count')"), '5');
  assert.equal(await page.eval("document.getElementById('count-label').hidden"), false);
  await open({ kind: 'hall', seed: '5', floorType: '1', view: 'sheet', count: '13' });

  await page.eval("document.querySelectorAll('#sheet figure')[7].click()");
  assert.equal(await page.eval("new URLSearchParams(location.search).get('view')"), null);
  assert.equal(await fileText(), nativeFile('hall', seeds[7], 1).toString('latin1'));
  assert.equal(await page.eval("document.getElementById('count-label').hidden"), true, 'sheet size shown for one floor');
  assertNoProblems();
});

test('a screenshot of the page shows the floor in render\'s colours', async () => {
  await open({ kind: 'sector', seed: '12345' });
  const png = await page.screenshot();
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  fs.writeFileSync(path.join(ARTIFACTS, 'explorer-sector-12345.png'), png);
  const image = decodePng(png);
  const origin = await floorOrigin();
  const colours = new Set();
  for (let y = 0; y < 24 * CELL; y += 3) {
    for (let x = 0; x < 24 * CELL; x += 3) colours.add(image.pixel(Math.round(origin.x) + x, Math.round(origin.y) + y).join());
  }
  assert.ok(colours.size > 20, `only ${colours.size} colours in the floor`);
  // Cell centres show the palette: ground, floor and the stairs' colour somewhere.
  const palette = JSON.parse(await page.eval('JSON.stringify(Module.palette().colours)'));
  const centres = new Set();
  for (let r = 0; r < 24; ++r) {
    for (let c = 0; c < 24; ++c) {
      centres.add(image.pixel(Math.round(origin.x) + c * CELL + 2, Math.round(origin.y) + r * CELL + CELL / 2).join());
    }
  }
  for (const name of ['ground', 'floor', 'stairs']) assert.ok(centres.has(palette[name].join()), `no ${name} colour`);

  // A hall and a sheet too, for the build's record.
  for (const [name, params] of [['explorer-hall-7-type2.png', { kind: 'hall', seed: '7', floorType: '2' }],
    ['explorer-area-sheet-100.png', { kind: 'area', seed: '100', view: 'sheet', count: '12' }]]) {
    await open(params);
    const shot = await page.screenshot();
    fs.writeFileSync(path.join(ARTIFACTS, name), shot);
    const picture = decodePng(shot);
    const seen = new Set();
    for (let y = 0; y < picture.height; y += 4) for (let x = 0; x < picture.width; x += 4) seen.add(picture.pixel(x, y).join());
    assert.ok(seen.size > 20, `${name}: only ${seen.size} colours`);
  }
  assertNoProblems();
});

// Points of a cell (in pixels of a 24-pixel cell) away from most edges,
// and its centre, where letters stand: both drawings set them in the same
// font file at the same place.
const CELL_POINTS = [[2, 2], [21, 21], [3, 12], [20, 12], [12, 5], [12, 19], [12, 12]];

test('the page draws each floor as floorgen render does, pixel for pixel wherever both show a flat colour', async () => {
  const cases = [['sector', 12345, undefined], ['area', 77, undefined], ['hall', 7, 2], ['hall', 31, 0], ['hall', 8, 1]];
  for (const [kind, seed, floorType] of cases) {
    const picture = path.join(scratch, `${kind}-${seed}.png`);
    const args = ['render', kind, '--seed', String(seed), '--out', picture];
    if (floorType !== undefined) args.push('--floor-type', String(floorType));
    execFileSync(FLOORGEN, args);
    const rendered = decodePng(fs.readFileSync(picture));

    const params = { kind, seed: String(seed) };
    if (floorType !== undefined) params.floorType = String(floorType);
    await open(params);
    const drawn = JSON.parse(await page.eval(`(() => {
      const canvas = document.getElementById('floor-canvas');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      return JSON.stringify({ width: data.width, pixels: Array.from(data.data),
        x: Number(canvas.dataset.originX), y: Number(canvas.dataset.originY) });
    })()`));
    const table = kind === 'hall' ? 'hall' : 'dungeon';
    const palette = JSON.parse(await page.eval('JSON.stringify(Module.palette())'));
    // Colours that are drawn flat; anything else is an edge smoothed by one engine.
    const flat = new Set([...Object.values(palette.colours), ...palette[table].map((look) => look.colour), [255, 255, 255]]
      .map((rgb) => rgb.join()));

    const side = kind === 'hall' ? 15 : 24;
    const lines = nativeFile(kind, seed, floorType).toString('latin1').split('\r\n');
    const codeAt = (row, col) => Number.parseInt(lines[6 + col * side + (side - 1 - row)], 10);
    // Inside a one-pixel frame both: the page's cell (0, 0) where its canvas
    // says, render's below the first row that holds the frame's whole top edge.
    const at = (x, y) => ((y + drawn.y) * drawn.width + x + drawn.x) * 4;
    const pageColour = (x, y) => drawn.pixels.slice(at(x, y), at(x, y) + 3).join();
    const ink = palette.colours.ink.join();
    let origin = null;
    for (let y = 0; y < rendered.height && !origin; ++y) {
      let run = 0;
      for (let x = 0; x < rendered.width; ++x) {
        run = rendered.pixel(x, y).join() === ink ? run + 1 : 0;
        if (run === side * CELL + 2) { origin = { x: x - side * CELL, y: y + 1 }; break; }
      }
    }
    assert.ok(origin, `no floor frame in render's ${kind} picture`);

    let compared = 0;
    let points = 0;
    for (let row = 0; row < side; ++row) {
      for (let col = 0; col < side; ++col) {
        const code = codeAt(row, col);
        for (const [x, y] of CELL_POINTS) {
          ++points;
          const mine = pageColour(col * CELL + x, row * CELL + y);
          const theirs = rendered.pixel(origin.x + col * CELL + x, origin.y + row * CELL + y).join();
          if (!flat.has(mine) || !flat.has(theirs)) continue;
          ++compared;
          assert.equal(mine, theirs, `${kind} seed ${seed}: cell (${row}, ${col}), code ${code}, point (${x}, ${y})`);
        }
      }
    }
    assert.ok(compared > 0.95 * points, `${kind} seed ${seed}: only ${compared} of ${points} points compared`);
  }
  assertNoProblems();
});

test('the page sets its pictures\' text in the embedded font files that floorgen uses', async () => {
  await open({ kind: 'hall', seed: '7', floorType: '2' });
  const fonts = JSON.parse(await page.eval(`JSON.stringify(Module.fonts().map((family) => ({
    family,
    faces: [...document.fonts].filter((face) => face.family.replace(/"/g, '') === family).map((face) => face.status),
  })))`));
  assert.deepEqual(fonts.map((font) => font.family).sort(), ['DejaVuSans', 'DejaVuSans-Bold', 'DejaVuSansMono']);
  for (const font of fonts) assert.deepEqual(font.faces, ['loaded'], `${font.family}: one embedded face, loaded`);
  assertNoProblems();
});
