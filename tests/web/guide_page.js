// What a reader of the guide's HTML page (packaging/guide_html.py) relies
// on, measured in the page as Chromium lays it out: the contents and every
// "section N" lead to their headings, wide tables scroll in their own box
// instead of squeezing, and lists are lists.
'use strict';

const assert = require('node:assert/strict');

// Runs in the page; gathers everything the checks below look at.
const FACTS = `(() => {
  const target = (link) => document.getElementById(decodeURIComponent(link.getAttribute('href').slice(1)));
  const nav = document.querySelector('nav.contents');
  const contents = nav ? [...nav.querySelectorAll('a')].map((a) => ({
    href: a.getAttribute('href'), text: a.textContent, found: target(a) !== null,
  })) : null;
  const headings = [...document.querySelectorAll('h2, h3')].filter((h) => !(nav && nav.contains(h)))
    .map((h) => ({ id: h.id, text: h.textContent }));

  const sectionLinks = [...document.querySelectorAll('a[href^="#"]')].filter((a) => !(nav && nav.contains(a)))
    .map((a) => {
      const to = target(a);
      return { text: a.textContent, href: a.getAttribute('href'), heading: to ? to.tagName + ' ' + to.textContent : null };
    });
  // "section N" left as plain text, outside code, links and headings.
  const unlinked = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement.closest('a, code, pre, h1, h2, h3, h4, nav')) continue;
    const found = node.textContent.match(/\\bsections? \\d+/gi);
    if (found) unlinked.push(...found.map((text) => text + ' in "' + node.textContent.slice(0, 60) + '"'));
  }

  const tables = [...document.querySelectorAll('table')].map((table) => {
    const box = table.parentElement;
    return {
      head: table.querySelector('tr').textContent.trim().replace(/\\s+/g, ' ').slice(0, 50),
      boxIsWide: box.classList.contains('wide'),
      boxOverflowX: getComputedStyle(box).overflowX,
      tableWidth: table.getBoundingClientRect().width,
      boxWidth: box.clientWidth,
      boxScrollWidth: box.scrollWidth,
      textWidth: document.body.clientWidth,
      wrappedCode: [...table.querySelectorAll('code')].filter((code) => code.getClientRects().length > 1)
        .map((code) => code.textContent),
      spilling: [...table.querySelectorAll('td, th')].filter((cell) => cell.scrollWidth > cell.clientWidth + 1)
        .map((cell) => cell.textContent),
    };
  });

  const rulesIntro = [...document.querySelectorAll('p')]
    .find((p) => p.textContent.startsWith('The survey checks every rule it knows on every floor'));
  const rulesList = rulesIntro && rulesIntro.nextElementSibling;
  return {
    contents, headings, sectionLinks, unlinked, tables,
    pageScrollWidth: document.documentElement.scrollWidth, viewportWidth: window.innerWidth,
    rules: rulesIntro ? {
      next: rulesList ? rulesList.tagName : null,
      items: rulesList ? rulesList.querySelectorAll(':scope > li').length : 0,
      intro: rulesIntro.textContent.length,
    } : null,
  };
})()`;

async function guideFacts(tab) {
  return tab.eval(FACTS);
}

function checkContents(facts) {
  assert.ok(facts.contents, 'the page has no table of contents (nav.contents)');
  assert.ok(facts.contents.length >= 8, `the contents hold only ${facts.contents.length} links`);
  for (const link of facts.contents) assert.ok(link.found, `contents link ${link.href} (${link.text}) leads nowhere`);
  // Every heading below the title is in the contents, by its id.
  const listed = new Set(facts.contents.map((link) => link.href));
  for (const heading of facts.headings) {
    assert.ok(heading.id && listed.has(`#${heading.id}`), `heading "${heading.text}" is not in the contents`);
  }
}

function checkSectionLinks(facts) {
  assert.deepEqual(facts.unlinked, [], 'a "section N" of the text is no link');
  const sections = facts.sectionLinks.filter((link) => /^(sections? )?\d+$/i.test(link.text));
  assert.ok(sections.length >= 5, `only ${sections.length} section links`);
  for (const link of sections) {
    const number = link.text.match(/\d+/)[0];
    assert.ok(link.heading, `"${link.text}" (${link.href}) leads nowhere`);
    assert.ok(link.heading.startsWith(`H2 ${number}. `), `"${link.text}" leads to ${link.heading}`);
  }
}

function checkTables(facts) {
  assert.ok(facts.tables.length >= 5, `only ${facts.tables.length} tables`);
  assert.ok(facts.pageScrollWidth <= facts.viewportWidth,
    `the page itself is ${facts.pageScrollWidth} px wide in a ${facts.viewportWidth} px window`);
  let scrolling = 0;
  for (const table of facts.tables) {
    const name = `table "${table.head}"`;
    assert.ok(table.boxIsWide, `${name} is not in a .wide box`);
    assert.ok(['auto', 'scroll'].includes(table.boxOverflowX), `${name}: its box has overflow-x ${table.boxOverflowX}`);
    assert.ok(table.boxWidth <= table.textWidth, `${name}: its box (${table.boxWidth} px) is wider than the text`);
    // Not squeezed: no code of a cell broken over lines; what does not fit scrolls.
    assert.deepEqual(table.wrappedCode, [], `${name}: code broken over lines`);
    assert.deepEqual(table.spilling, [], `${name}: cells whose text runs out of them`);
    if (table.tableWidth > table.boxWidth + 1) {
      assert.ok(table.boxScrollWidth > table.boxWidth, `${name} is wider than its box, which does not scroll`);
      scrolling += 1;
    }
  }
  // The seed-space atlas is wider than any text column: at least it scrolls.
  assert.ok(scrolling >= 1, 'no table is wider than the text; the check of the scrolling box saw nothing');
}

function checkRulesList(facts) {
  assert.ok(facts.rules, 'the atlas\'s "The survey checks every rule ..." paragraph is missing');
  assert.equal(facts.rules.next, 'UL', 'the survey\'s rules follow their paragraph as a list');
  assert.ok(facts.rules.items >= 5, `the rules list has ${facts.rules.items} items`);
  assert.ok(facts.rules.intro < 80, 'the rules ran into their paragraph');
}

module.exports = { guideFacts, checkContents, checkSectionLinks, checkTables, checkRulesList };
