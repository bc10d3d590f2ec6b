// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Build tool: writes the page's markup as it is served, with the game's rules in it, taken
// from the README, where they are written once, and without its comments and indentation.
// The page's <!-- rules --> becomes the README's part between <!-- rules: ... --> and
// <!-- /rules -->, as HTML: its paragraphs, "- " lists (an item goes on in lines indented by
// two spaces), "### " headings and **bold**. Anything else in that part stops the build,
// rather than show on the page as it is.
// Usage: node tools/page-html.mjs README.md PAGE.html OUT.html

import {readFileSync, writeFileSync} from 'node:fs';

const [readmePath, pagePath, outPath] = process.argv.slice(2);

function fail(message) {
  console.error('page-html: ' + message);
  process.exit(1);
}

function inline(text) {
  const escaped = text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const html = escaped.replace(/\*\*([^*]+)\*\*/g, '<b>$1</b>');
  if (/[*_`[\]#]/.test(html)) {
    fail('markup the page cannot show in: ' + text);
  }
  return html;
}

// The part's blocks, each a list of lines with their indent gone: a blank line ends one, a
// list item or a heading starts one.
function blocks(lines) {
  const found = [];
  for (const line of lines) {
    if (line.trim() === '') {
      found.push(null);
    } else if (/^(- |#)/.test(line) || found.length === 0 || found.at(-1) === null) {
      found.push([line]);
    } else if (found.at(-1)[0].startsWith('- ') && !line.startsWith('  ')) {
      fail('a list item goes on without its indent: ' + line);
    } else {
      found.at(-1).push(line.trim());
    }
  }
  return found.filter(block => block !== null);
}

function toHtml(part) {
  let html = '';
  let inList = false;
  for (const block of blocks(part.split('\n'))) {
    const text = block.join(' ');
    const item = text.startsWith('- ');
    if (inList && !item) {
      html += '</ul>\n';
    }
    if (item && !inList) {
      html += '<ul>\n';
    }
    inList = item;
    const heading = /^### (.*)$/.exec(text);
    if (heading) {
      html += `<h3>${inline(heading[1])}</h3>\n`;
    } else if (item) {
      html += `<li>${inline(text.slice(2))}</li>\n`;
    } else if (text.startsWith('#')) {
      fail('only ### headings: ' + text);
    } else {
      html += `<p>${inline(text)}</p>\n`;
    }
  }
  return html + (inList ? '</ul>\n' : '');
}

const readme = readFileSync(readmePath, 'utf8');
const part = /<!-- rules:[\s\S]*?-->([\s\S]*?)<!-- \/rules -->/.exec(readme);
if (!part) {
  fail(readmePath + ' has no <!-- rules: ... --> ... <!-- /rules --> part');
}
const page = readFileSync(pagePath, 'utf8');
if (page.split('<!-- rules -->').length !== 2) {
  fail(pagePath + ' must hold <!-- rules --> once');
}
// The page holds no <pre> or <textarea> with text in it, where white space would count: a line
// break and its indentation are one line break, as a browser shows them.
const served = page.replace('<!-- rules -->', toHtml(part[1]).trimEnd())
  .replace(/<!--[\s\S]*?-->/g, '')
  .replace(/\s*\n\s*/g, '\n');
writeFileSync(outPath, served.trimStart());
