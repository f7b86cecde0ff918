// The guide's HTML page as unpacked from the tools package, opened from disk
// in headless Chromium: contents, section links, scrolling tables and lists
// as tests/web/guide_page.js checks them.
//   node guide_from_zip.js PAGE
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');

const { Chrome } = require(path.join(__dirname, '..', 'web', 'chrome'));
const guide = require(path.join(__dirname, '..', 'web', 'guide_page'));

async function main() {
  const chrome = await Chrome.launch();
  try {
    const tab = await chrome.newPage();
    await tab.goto(pathToFileURL(process.argv[2]).href);
    const facts = await guide.guideFacts(tab);
    guide.checkContents(facts);
    guide.checkSectionLinks(facts);
    guide.checkTables(facts);
    guide.checkRulesList(facts);
  } finally {
    await chrome.close();
  }
}

main().then(() => console.log('guide page from the package: contents, links, tables and lists as expected'), (error) => {
  console.error(`FAIL: ${error.message}`);
  process.exit(1);
});
