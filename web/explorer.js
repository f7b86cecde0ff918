// The floor explorer page. Floors, file texts, hashes, seed rules and the
// palette all come from the WebAssembly module (the generators' own code);
// this script only draws and wires the page. It runs before the module's
// script, which calls start() once the module is ready (synchronously, as it
// is compiled while it loads).
'use strict';

var Module = { onRuntimeInitialized: function () { startExplorer(Module); } };

function startExplorer(api) {
  const SHEET_DEFAULT = 36;
  const FLOOR_CELL = 24;   // pixels per cell, as render's default
  const LEGEND_CELL = 18;  // as render's legend swatches
  const MAX_FILE_BYTES = 1 << 20;
  const SEED_COUNT = 4294967296;

  const $ = (id) => document.getElementById(id);
  const ui = {
    form: $('controls'), kind: $('kind'), seed: $('seed'), floorType: $('floor-type'),
    floorTypeLabel: $('floor-type-label'), view: $('view'), count: $('count'), countLabel: $('count-label'),
    openFile: $('open-file'),
    prev: $('prev-seed'), next: $('next-seed'), random: $('random-seed'), message: $('message'),
    floorView: $('floor-view'), title: $('floor-title'), command: $('floor-command'), canvas: $('floor-canvas'),
    cellBox: $('cell-box'), cellInfo: $('cell-info'), legend: $('legend'),
    file: $('floor-file'), save: $('save-file'), hash: $('floor-hash'), note: $('file-note'),
    sheet: $('sheet'), sheetTitle: $('sheet-title'), sheetCommand: $('sheet-command'),
    sheetFloors: $('sheet-floors'), sheetLegend: $('sheet-legend'), timing: $('timing'),
  };

  const palette = api.palette();
  const kinds = api.kinds();
  const looksByTable = { dungeon: new Map(), hall: new Map() };
  for (const table of ['dungeon', 'hall']) {
    for (const look of palette[table]) looksByTable[table].set(look.code, look);
  }

  // What is on show: a generated floor or an opened file.
  let shown = null;

  // ---- drawing: the module describes, this only draws ----

  const css = (rgb, alpha) => alpha === undefined
    ? `rgb(${rgb[0]},${rgb[1]},${rgb[2]})` : `rgba(${rgb[0]},${rgb[1]},${rgb[2]},${alpha})`;

  // Draws a scene (the module's description of a picture, as render draws
  // it) on a canvas of the scene's size in CSS pixels.
  function drawScene(canvas, scene) {
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(scene.width * ratio);
    canvas.height = Math.round(scene.height * ratio);
    canvas.style.width = `${scene.width}px`;
    canvas.style.height = `${scene.height}px`;
    const ctx = canvas.getContext('2d');
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.fillStyle = css(scene.background);
    ctx.fillRect(0, 0, scene.width, scene.height);
    const tracePaths = (paths, closed) => {
      ctx.beginPath();
      for (const path of paths) {
        ctx.moveTo(path[0], path[1]);
        for (let k = 2; k < path.length; k += 2) ctx.lineTo(path[k], path[k + 1]);
        if (closed) ctx.closePath();
      }
    };
    for (const item of scene.items) {
      const paint = css(item.paint.slice(0, 3), item.paint[3]);
      if (item.fill) {
        tracePaths(item.fill, true);
        ctx.fillStyle = paint;
        ctx.fill('nonzero');
      } else if (item.disc) {
        const [x, y, radius] = item.disc;
        ctx.beginPath();
        ctx.arc(x, y, radius, 0, 2 * Math.PI);
        ctx.fillStyle = paint;
        ctx.fill();
      } else if (item.stroke) {
        tracePaths(item.stroke, item.closed);
        ctx.lineWidth = item.width;
        ctx.lineCap = 'butt';
        ctx.strokeStyle = paint;
        ctx.stroke();
      } else if (typeof item.text === 'string') {
        drawText(ctx, item, paint);
      }
    }
  }

  // Text as cairo sets it: the same font file, no kerning, the anchor
  // measured by advance on the baseline, or by the letters' ink.
  function drawText(ctx, item, paint) {
    ctx.font = `${item.size}px "${item.font}"`;
    ctx.fontKerning = 'none';
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = { start: 'left', middle: 'center', end: 'right' }[item.anchor] || 'left';
    let [x, y] = item.at;
    if (item.anchor === 'ink-centre') {
      const m = ctx.measureText(item.text);
      x = Math.round(x + (m.actualBoundingBoxLeft - m.actualBoundingBoxRight) / 2);
      y = Math.round(y + (m.actualBoundingBoxAscent - m.actualBoundingBoxDescent) / 2);
    }
    ctx.fillStyle = paint;
    ctx.fillText(item.text, x, y);
  }

  // A floor on a canvas of its own, as render draws it, with one pixel of
  // frame around it and, as render gives a single floor, row and column
  // numbers. The canvas records where its cell (0, 0) starts.
  function drawFloor(canvas, table, cells, side, c, rulers) {
    drawScene(canvas, JSON.parse(api.describeFloor(table, Array.from(cells), side, c, rulers)));
    const origin = String(api.floorOrigin(rulers));
    canvas.dataset.originX = origin;
    canvas.dataset.originY = origin;
  }

  function lookText(table, code) {
    const look = looksByTable[table].get(code);
    return look ? `${look.words} (${look.name})` : 'a code no generator writes';
  }

  // Every code on show, in the table's order, then codes the table does not know.
  function drawLegend(list, table, floors) {
    const present = new Set();
    for (const cells of floors) for (const code of cells) present.add(code);
    list.textContent = '';
    const entries = palette[table].filter((look) => present.has(look.code)).map((look) => look.code);
    const unknown = [...present].filter((code) => !looksByTable[table].has(code)).sort((a, b) => a - b);
    for (const code of entries.concat(unknown)) {
      const item = document.createElement('li');
      const swatch = document.createElement('canvas');
      drawScene(swatch, JSON.parse(api.describeSwatch(table, code, LEGEND_CELL)));
      const look = looksByTable[table].get(code);
      const text = document.createElement('span');
      text.textContent = look ? `${code}  ${look.words}` : `${code}  a code no generator writes`;
      if (look) text.title = look.name;
      item.dataset.code = String(code);
      item.append(swatch, text);
      list.append(item);
    }
  }

  // ---- the address ----

  function readAddress() {
    const params = new URLSearchParams(window.location.search);
    return {
      kind: params.get('kind') ?? 'sector',
      seed: params.get('seed') ?? 'random',
      floorType: params.get('floorType') ?? '0',
      view: params.get('view') ?? 'floor',
      count: params.get('count') ?? String(SHEET_DEFAULT),
    };
  }

  function writeAddress(choice) {
    const params = new URLSearchParams();
    params.set('kind', choice.kind);
    params.set('seed', String(choice.seed));
    if (findKind(choice.kind).takesFloorType) params.set('floorType', String(choice.floorType));
    if (choice.view === 'sheet') {
      params.set('view', 'sheet');
      params.set('count', String(choice.count));
    }
    try {
      window.history.replaceState(null, '', `?${params}`);
    } catch (error) {
      // Some browsers keep the address of a file:// page fixed; the floor still shows.
    }
  }

  // ---- choosing a floor ----

  const findKind = (name) => kinds.find((kind) => kind.name === name);
  const randomSeed = () => window.crypto.getRandomValues(new Uint32Array(1))[0];
  const wrapSeed = (n) => ((n % SEED_COUNT) + SEED_COUNT) % SEED_COUNT;

  // The choice in the address or the form, checked as floorgen checks its
  // arguments; a list of problems instead when it is not a valid choice.
  function checkChoice(raw) {
    const problems = [];
    const kind = findKind(raw.kind);
    if (!kind) problems.push(`unknown generator '${raw.kind}': choose ${kinds.map((k) => k.name).join(', ')}`);
    let seed = null;
    const seedText = String(raw.seed).trim();
    if (seedText === 'random') seed = randomSeed();
    else {
      seed = api.parseSeed(seedText);
      if (seed === null) problems.push(`seed '${seedText}' is not a number from 0 to 4294967295 (or random)`);
    }
    let floorType = 0;
    if (kind && kind.takesFloorType) {
      floorType = api.parseFloorType(String(raw.floorType).trim());
      if (floorType === null) problems.push(`floor type '${raw.floorType}' is not a signed 32-bit integer`);
    }
    const view = raw.view === 'sheet' ? 'sheet' : 'floor';
    let count = Number.parseInt(raw.count, 10);
    if (!/^\d+$/.test(String(raw.count)) || count < 1 || count > api.maxSheet) {
      if (view === 'sheet') problems.push(`a sheet holds 1 to ${api.maxSheet} floors, not '${raw.count}'`);
      count = SHEET_DEFAULT;
    }
    return problems.length ? { problems } : { kind: raw.kind, seed, floorType, view, count };
  }

  function showMessage(text) { ui.message.textContent = text; }

  // An unknown generator leaves the box empty rather than showing one that
  // was not asked for.
  function fillForm(raw) {
    ui.kind.value = findKind(raw.kind) ? raw.kind : '';
    ui.seed.value = String(raw.seed);
    ui.floorType.value = String(raw.floorType);
    ui.view.value = raw.view === 'sheet' ? 'sheet' : 'floor';
    ui.count.value = String(raw.count);
    ui.floorTypeLabel.hidden = !(findKind(ui.kind.value) || {}).takesFloorType;
    ui.countLabel.hidden = ui.view.value !== 'sheet';
  }

  function clearFloor() {
    shown = null;
    ui.title.textContent = '';
    ui.command.textContent = '';
    ui.file.textContent = '';
    ui.hash.textContent = '';
    ui.note.textContent = '';
    ui.legend.textContent = '';
    ui.save.disabled = true;
    ui.canvas.width = 0;
    ui.canvas.height = 0;
    ui.canvas.style.width = '0';
    ui.canvas.style.height = '0';
    ui.sheetFloors.textContent = '';
    ui.sheetLegend.textContent = '';
    ui.sheetTitle.textContent = '';
    ui.sheetCommand.textContent = '';
    ui.timing.textContent = '';
    // No empty panes of an earlier floor or sheet: only the message shows.
    ui.floorView.hidden = true;
    ui.sheet.hidden = true;
    delete document.body.dataset.shown;
  }

  function show(raw) {
    const choice = checkChoice(raw);
    if (choice.problems) {
      clearFloor();
      fillForm(raw);
      showMessage(choice.problems.join('; '));
      return;
    }
    showMessage('');
    fillForm({ ...choice });
    writeAddress(choice);
    if (choice.view === 'sheet') showSheet(choice);
    else showGenerated(choice);
  }

  // Titles as render writes them, with the plug-in that makes the floor.
  const PLUG_INS = { area: 'varnak', sector: 'varnak2', hall: 'varnak3' };

  function floorLabel(floor) {
    const type = floor.table === 'hall' ? `, floor type ${floor.floorType}` : '';
    return `${floor.kind} (${PLUG_INS[floor.kind]}), seed ${floor.seed}${type}`;
  }

  function showGenerated(choice) {
    ui.floorView.hidden = false;
    ui.sheet.hidden = true;
    ui.sheetFloors.textContent = '';
    ui.sheetLegend.textContent = '';
    const t0 = performance.now();
    const floor = api.makeFloor(choice.kind, choice.seed, choice.floorType);
    const t1 = performance.now();
    const typeArg = floor.table === 'hall' ? ` --floor-type ${floor.floorType}` : '';
    present({
      table: floor.table, cells: floor.cells, side: floor.side, text: floor.text, hash: floor.hash,
      fileName: floor.fileName,
      title: floorLabel(floor),
      command: `floorgen generate ${floor.kind} --seed ${floor.seed}${typeArg} --out ${floor.fileName}`,
      note: `The file a script call with this seed writes, byte for byte (CR LF line ends); ${floor.side * floor.side + 1} numbers, the last one ${floor.trailing}.`,
    }, t1 - t0);
  }

  // Draws a floor and its file; generateMs is how long the module took.
  function present(floor, generateMs) {
    shown = floor;
    const t0 = performance.now();
    drawFloor(ui.canvas, floor.table, floor.cells, floor.side, FLOOR_CELL, true);
    drawLegend(ui.legend, floor.table, [floor.cells]);
    const drawMs = performance.now() - t0;
    ui.title.textContent = floor.title;
    ui.command.textContent = floor.command;
    ui.file.textContent = floor.text;
    if (window.CSS && CSS.highlights) CSS.highlights.delete('cell-line');
    ui.hash.textContent = floor.hash;
    ui.note.textContent = floor.note;
    ui.save.disabled = false;
    ui.save.textContent = `save as ${floor.fileName}`;
    ui.cellBox.style.display = 'none';
    ui.cellInfo.textContent = 'Point at a cell to see its row, column, code and place in the file.';
    document.body.dataset.shown = floor.title;
    const timing = document.body.dataset;
    if (generateMs !== null) timing.generateMs = generateMs.toFixed(3);
    else delete timing.generateMs;
    timing.drawMs = drawMs.toFixed(3);
    ui.timing.textContent = (generateMs !== null ? `generated in ${generateMs.toFixed(2)} ms, ` : '') +
      `drawn in ${drawMs.toFixed(2)} ms`;
  }

  function showSheet(choice) {
    ui.floorView.hidden = true;
    ui.sheet.hidden = false;
    ui.sheetFloors.textContent = '';
    ui.sheetLegend.textContent = '';
    shown = null;
    const kind = findKind(choice.kind);
    let generateMs = 0;
    let drawMs = 0;
    let sheetCell = 8;
    const floors = [];
    let table = 'dungeon';
    for (let i = 0; i < choice.count; ++i) {
      const seed = api.sheetSeed(choice.seed, i);
      const t0 = performance.now();
      const floor = api.makeFloor(choice.kind, seed, choice.floorType);
      const t1 = performance.now();
      sheetCell = floor.side === 15 ? 12 : 8;
      floors.push(floor.cells);
      table = floor.table;
      const figure = document.createElement('figure');
      const caption = document.createElement('figcaption');
      caption.textContent = `seed ${seed}`;
      const canvas = document.createElement('canvas');
      drawFloor(canvas, floor.table, floor.cells, floor.side, sheetCell, false);
      figure.append(caption, canvas);
      figure.dataset.seed = String(seed);
      figure.title = `open ${floorLabel(floor)}`;
      figure.addEventListener('click', () => {
        show({ kind: choice.kind, seed: String(seed), floorType: String(choice.floorType), view: 'floor' });
      });
      ui.sheetFloors.append(figure);
      generateMs += t1 - t0;
      drawMs += performance.now() - t1;
    }
    const t2 = performance.now();
    drawLegend(ui.sheetLegend, table, floors);
    drawMs += performance.now() - t2;
    ui.sheetFloors.style.setProperty('--sheet-slot', `${(kind.takesFloorType ? 15 * 12 : 24 * 8) + 16}px`);
    const type = kind.takesFloorType ? `, floor type ${choice.floorType}` : '';
    const typeArg = kind.takesFloorType ? ` --floor-type ${choice.floorType}` : '';
    ui.sheetTitle.textContent = `${choice.kind} (${PLUG_INS[choice.kind]}), ${choice.count} floors, ` +
      `seeds ${choice.seed} + k x ${api.sheetSeed(0, 1)} (mod 2^32)${type}`;
    ui.sheetCommand.textContent =
      `floorgen render ${choice.kind} --seed ${choice.seed}${typeArg} --sheet ${choice.count} --out sheet.png`;
    document.body.dataset.shown = ui.sheetTitle.textContent;
    ui.timing.textContent = `${choice.count} floors generated in ${generateMs.toFixed(2)} ms, drawn in ${drawMs.toFixed(2)} ms`;
  }

  // ---- hovering: what a script author needs to read the file ----

  function cellAt(event) {
    if (!shown) return null;
    const box = ui.canvas.getBoundingClientRect();
    const x = event.clientX - box.left - Number(ui.canvas.dataset.originX);
    const y = event.clientY - box.top - Number(ui.canvas.dataset.originY);
    const col = Math.floor(x / FLOOR_CELL);
    const row = Math.floor(y / FLOOR_CELL);
    if (row < 0 || col < 0 || row >= shown.side || col >= shown.side) return null;
    return { row, col };
  }

  ui.canvas.addEventListener('mousemove', (event) => {
    const cell = cellAt(event);
    if (!cell) { ui.cellBox.style.display = 'none'; return; }
    const n = shown.side;
    const code = shown.cells[cell.row * n + cell.col];
    // The file lists the grid column by column from the left, each column
    // from the bottom row up; its numbers start on line 7.
    const index = cell.col * n + (n - 1 - cell.row);
    ui.cellInfo.textContent =
      `row ${cell.row}, column ${cell.col}: code ${code}, ${lookText(shown.table, code)}\n` +
      `number ${index} of the file's list (counting from 0), on line ${index + 7}`;
    Object.assign(ui.cellBox.style, {
      display: 'block',
      left: `${Number(ui.canvas.dataset.originX) - 1 + cell.col * FLOOR_CELL}px`,
      top: `${Number(ui.canvas.dataset.originY) - 1 + cell.row * FLOOR_CELL}px`,
      width: `${FLOOR_CELL + 2}px`, height: `${FLOOR_CELL + 2}px`,
    });
    ui.cellInfo.dataset.row = String(cell.row);
    ui.cellInfo.dataset.column = String(cell.col);
    ui.cellInfo.dataset.code = String(code);
    ui.cellInfo.dataset.index = String(index);
    markFileLine(index + 7);
  });
  ui.canvas.addEventListener('mouseleave', () => { ui.cellBox.style.display = 'none'; });

  // Marks a line of the file pane and scrolls it into view. A highlight
  // leaves the pane's text as it is, so it stays the file's exact bytes.
  function markFileLine(line) {
    const node = ui.file.firstChild;
    if (!node || !window.CSS || !CSS.highlights || typeof Highlight === 'undefined') return;
    const text = node.textContent;
    let start = 0;
    for (let i = 1; i < line && start >= 0; ++i) start = text.indexOf('\n', start) + 1 || -1;
    if (start < 0) return;
    const end = text.indexOf('\r\n', start);
    const range = document.createRange();
    range.setStart(node, start);
    range.setEnd(node, end < 0 ? text.length : end);
    CSS.highlights.set('cell-line', new Highlight(range));
    const pane = ui.file.getBoundingClientRect();
    const mark = range.getBoundingClientRect();
    ui.file.scrollTop += mark.top - pane.top - pane.height / 2;
  }

  // ---- opening a floor file ----

  // Reads a floor file's text; returns the floor or a reason it is not one.
  function readFloorFile(text) {
    let document_;
    try {
      document_ = JSON.parse(text);
    } catch (error) {
      return { problem: `it is not JSON (${error.message})` };
    }
    const list = document_ && document_.intList && document_.intList.dungeonvalue;
    if (!Array.isArray(list)) return { problem: 'it has no "intList" object with a "dungeonvalue" list' };
    // Nested lists would otherwise be counted as one number each, however deep.
    if (list.some(Array.isArray)) return { problem: 'its list holds lists, not numbers' };
    const side = list.length === 24 * 24 + 1 ? 24 : list.length === 15 * 15 + 1 ? 15 : 0;
    if (!side) {
      return { problem: `its list holds ${list.length} numbers, where a floor file holds 577 (24×24 and one) or 226 (15×15 and one)` };
    }
    const bad = list.findIndex((v) => !Number.isInteger(v) || v < -2147483648 || v > 2147483647);
    if (bad >= 0) return { problem: `number ${bad} of its list (${JSON.stringify(list[bad])}) is not a signed 32-bit integer` };
    const cells = new Int32Array(side * side);
    for (let k = 0; k < side * side; ++k) cells[(side - 1 - (k % side)) * side + Math.floor(k / side)] = list[k];
    return { side, cells, trailing: list[side * side] };
  }

  function firstDifferentLine(a, b) {
    const left = a.split('\n');
    const right = b.split('\n');
    for (let i = 0; i < Math.max(left.length, right.length); ++i) if (left[i] !== right[i]) return i + 1;
    return 0;
  }

  // How a file's text stands to the plug-in's. Line ends are named when they
  // are the cause: an editor or a copy often turns CR LF into LF.
  function textNote(text, canonical, line) {
    if (!line) return 'Exactly as the plug-in writes it (CR LF line ends).';
    const lf = (t) => t.replace(/\r\n/g, '\n');
    const hasLf = /(^|[^\r])\n/.test(text);
    if (lf(text) === lf(canonical)) {
      return 'The numbers read well and the text is the plug-in\'s, except for its line ends: ' +
        'it has LF line ends where the plug-in writes CR LF (an editor or a copy changed them).';
    }
    // With LF line ends every line differs; the first one that differs besides them says more.
    const from = hasLf ? firstDifferentLine(lf(text), lf(canonical)) : line;
    return `The numbers read well, but the text differs from what the plug-in writes from line ${from} on` +
      (hasLf ? '; it also has LF line ends where the plug-in writes CR LF.' : '.');
  }

  // Names the encoding of a text that is not plain ASCII-compatible UTF-8 as
  // the plug-in writes it: UTF-16 with or without its byte-order mark (a
  // floor file starts with '{', so without one every other byte is zero), or
  // a UTF-8 byte-order mark. Returns '' for anything else.
  function textEncoding(bytes) {
    if (bytes[0] === 0xff && bytes[1] === 0xfe) return 'UTF-16 text (little-endian)';
    if (bytes[0] === 0xfe && bytes[1] === 0xff) return 'UTF-16 text (big-endian)';
    if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return 'UTF-8 text with a byte-order mark';
    const pairs = Math.min(Math.floor(bytes.length / 2), 64);
    let little = pairs > 0;
    let big = pairs > 0;
    for (let i = 0; i < pairs; ++i) {
      const even = bytes[2 * i];
      const odd = bytes[2 * i + 1];
      little = little && even !== 0 && odd === 0;
      big = big && even === 0 && odd !== 0;
    }
    if (little) return 'UTF-16 text (little-endian)';
    if (big) return 'UTF-16 text (big-endian)';
    return '';
  }

  const ENCODING_RULE = 'floor files are plain ASCII without a byte-order mark';

  function openFloorFile(file) {
    if (file.size > MAX_FILE_BYTES) {
      showMessage(`${file.name} is not a floor file: it is ${file.size} bytes long, and a floor file is about 6 KB`);
      return;
    }
    const reader = new FileReader();
    reader.onerror = () => showMessage(`${file.name} could not be read: ${reader.error}`);
    reader.onload = () => {
      const bytes = new Uint8Array(reader.result);
      const encoding = textEncoding(bytes);
      if (encoding.startsWith('UTF-16')) {
        showMessage(`${file.name} is not a floor file: it is ${encoding}; ${ENCODING_RULE}`);
        return;
      }
      // A UTF-8 byte-order mark stays in the text (the plug-in writes none) but not in the
      // way of reading: the numbers are still drawn, and the note names the mark.
      const text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
      const floor = readFloorFile(text.replace(/^\uFEFF/, ''));
      if (floor.problem) {
        showMessage(`${file.name} is not a floor file: ${floor.problem}`);
        return;
      }
      showMessage('');
      const hall = floor.side === 15;
      const codes = new Set(floor.cells);
      let what = 'hall';
      // Not wrapped to 32 bits: a last number of -2147483648 is floor type -2147483649.
      if (hall) what = `hall, floor type ${floor.trailing - 1}`;
      else if ([18, 19, 20, 21].some((c) => codes.has(c))) what = 'sector floor';
      else if ([26, 27, 28, 29, 40, 41, 42, 43, 44].some((c) => codes.has(c))) what = 'area floor';
      else what = 'area or sector floor';
      const canonical = api.formatFloor(Array.from(floor.cells), floor.side, floor.trailing);
      const line = canonical === text ? 0 : firstDifferentLine(text, canonical);
      const table = hall ? 'hall' : 'dungeon';
      const unknown = [...codes].filter((code) => !looksByTable[table].has(code));
      ui.floorView.hidden = false;
      ui.sheet.hidden = true;
      ui.sheetFloors.textContent = '';
      ui.sheetLegend.textContent = '';
      present({
        table, cells: floor.cells, side: floor.side, text, hash: api.hashBytes(bytes),
        fileName: file.name,
        title: `${file.name}: ${what}`,
        command: `opened from disk, ${bytes.length} bytes`,
        note: (encoding ? `It is ${encoding}; ${ENCODING_RULE}. ` : '') + textNote(text, canonical, line) +
          ` The last number is ${floor.trailing}.` +
          (unknown.length ? ` Codes no generator writes: ${unknown.sort((a, b) => a - b).join(', ')}.` : ''),
      }, null);
      try {
        window.history.replaceState(null, '', window.location.pathname);
      } catch (error) {
        // The address keeps the last generated floor; nothing else depends on it.
      }
    };
    reader.readAsArrayBuffer(file);
  }

  // ---- the controls ----

  for (const kind of kinds) {
    const option = document.createElement('option');
    option.value = kind.name;
    option.textContent = kind.name;
    ui.kind.append(option);
  }

  ui.count.max = String(api.maxSheet);

  const formChoice = (overrides) => ({
    kind: ui.kind.value, seed: ui.seed.value, floorType: ui.floorType.value, view: ui.view.value,
    count: ui.count.value.trim(), ...overrides,
  });

  // Previous and next seed; on a sheet, the sheet before or after this one.
  function step(direction) {
    const current = api.parseSeed(ui.seed.value.trim());
    if (current === null) { show(formChoice()); return; }
    const choice = formChoice();
    let next;
    if (choice.view === 'sheet') {
      const count = checkChoice(choice).count || SHEET_DEFAULT;
      next = api.sheetSeed(current, direction * count);
    } else {
      next = wrapSeed(current + direction);
    }
    show(formChoice({ seed: String(next) }));
  }

  ui.form.addEventListener('submit', (event) => { event.preventDefault(); show(formChoice()); });
  ui.kind.addEventListener('change', () => show(formChoice()));
  ui.view.addEventListener('change', () => show(formChoice()));
  ui.floorType.addEventListener('change', () => show(formChoice()));
  ui.count.addEventListener('change', () => show(formChoice()));
  ui.random.addEventListener('click', () => show(formChoice({ seed: 'random' })));
  ui.prev.addEventListener('click', () => step(-1));
  ui.next.addEventListener('click', () => step(1));
  ui.save.addEventListener('click', () => {
    if (!shown) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([shown.text], { type: 'application/json' }));
    link.download = shown.fileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });
  ui.openFile.addEventListener('change', () => {
    if (ui.openFile.files.length) openFloorFile(ui.openFile.files[0]);
    ui.openFile.value = '';
  });

  document.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target;
    if (target instanceof HTMLInputElement || target instanceof HTMLSelectElement) return;
    if (event.key === 'ArrowLeft') { event.preventDefault(); step(-1); }
    if (event.key === 'ArrowRight') { event.preventDefault(); step(1); }
  });

  // Dropping a file anywhere on the page opens it.
  let dragDepth = 0;
  document.addEventListener('dragenter', (event) => {
    event.preventDefault();
    dragDepth += 1;
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => {
    dragDepth = Math.max(0, dragDepth - 1);
    if (!dragDepth) document.body.classList.remove('dragging');
  });
  document.addEventListener('dragover', (event) => { event.preventDefault(); });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dragDepth = 0;
    document.body.classList.remove('dragging');
    const files = event.dataTransfer ? event.dataTransfer.files : [];
    if (!files.length) {
      showMessage('Drop a floor file (Floor.json or Floore.json); what was dropped is not a file.');
      return;
    }
    openFloorFile(files[0]);
  });

  // The pictures' text is set in the font files that floorgen's pictures
  // use: subsets embedded in the page (EXPLORER_FONTS, base64 by family), so
  // no font is chosen by the browser or the system.
  function addFonts() {
    const embedded = typeof EXPLORER_FONTS === 'object' ? EXPLORER_FONTS : {};
    return api.fonts().map((family) => {
      const bytes = Uint8Array.from(atob(embedded[family] || ''), (ch) => ch.charCodeAt(0));
      const face = new FontFace(family, bytes);
      document.fonts.add(face);
      return face;
    });
  }

  function begin() {
    show(readAddress());
    // From the start of navigation to the first floor on show, module compilation included.
    document.body.dataset.readyMs = performance.now().toFixed(1);
  }

  // Fonts given as bytes are usually ready at once; otherwise the first
  // floor waits for them.
  const faces = addFonts();
  if (faces.every((face) => face.status === 'loaded')) {
    begin();
  } else {
    Promise.all(faces.map((face) => face.load())).then(begin, (error) => {
      begin();
      showMessage(`The page's fonts could not be read (${error}); letters differ from floorgen's pictures.`);
    });
  }
}
