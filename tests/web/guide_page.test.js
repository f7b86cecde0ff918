// The guide's HTML page as packaging/guide_html.py makes it from
// docs/floor-format.md, opened from disk in headless Chromium (tests/web/guide_page.js).
//   VARNAK_WEB_ARTIFACTS  where the page is kept (else a temporary folder)
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { after, before, test } = require('node:test');

const { Chrome } = require('./chrome');
const guide = require('./guide_page');

const ROOT = path.join(__dirname, '..', '..');
const PYTHON = process.env.VARNAK_PYTHON3 || '/usr/bin/python3';

let chrome;
let facts;
let folder;

before(async () => {
  folder = process.env.VARNAK_WEB_ARTIFACTS || fs.mkdtempSync(path.join(os.tmpdir(), 'varnak-guide-'));
  const page = path.join(folder, 'floor-format.html');
  execFileSync(PYTHON, [path.join(ROOT, 'packaging', 'guide_html.py'), path.join(ROOT, 'docs', 'floor-format.md'),
    page, 'the floor files, a guide for script authors']);
  chrome = await Chrome.launch();
  const tab = await chrome.newPage();
  await tab.goto(pathToFileURL(page).href);
  facts = await guide.guideFacts(tab);
});

after(async () => {
  if (chrome) await chrome.close();
  if (!process.env.VARNAK_WEB_ARTIFACTS && folder) fs.rmSync(folder, { recursive: true, force: true });
});

test('the guide page opens with contents that lead to every heading', () => guide.checkContents(facts));
test('every "section N" of the guide page links to its section', () => guide.checkSectionLinks(facts));
test('wide tables of the guide page scroll in their box instead of squeezing', () => guide.checkTables(facts));
test('the survey\'s rules in the guide page are a list', () => guide.checkRulesList(facts));
