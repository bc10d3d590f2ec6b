// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// tools/shrink-page.mjs on code where a space or a line break between two tokens matters: the
// shrunk module gives the same values, has lost its comments, and shrinks no further; and on
// a stylesheet whose strings hold what looks like a comment.
// Usage: node shrink_page_test.mjs   (acorn from NODE_PATH)

import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {deepStrictEqual, ok, strictEqual} from 'node:assert/strict';

const here = dirname(fileURLToPath(import.meta.url));
const tool = join(here, '..', '..', 'tools', 'shrink-page.mjs');
const cases = join(here, 'shrink_cases.mjs');
const work = mkdtempSync(join(tmpdir(), 'pipstorm-shrink-'));
const shrunk = join(work, 'once.mjs');
const again = join(work, 'twice.mjs');
try {
  execFileSync(process.execPath, [tool, 'module', cases, shrunk]);
  execFileSync(process.execPath, [tool, 'module', shrunk, again]);
  const text = readFileSync(shrunk, 'utf8');
  for (const comment of ['SPDX', 'a block comment', 'not a pattern', 'not yet']) {
    ok(!text.includes(comment), `the comment "${comment}" is still there`);
  }
  ok(text.includes('"a // b"+` /* c */ `'), 'the strings that look like comments were changed');
  ok(text.length < readFileSync(cases, 'utf8').length * 0.8, 'it hardly shrank');
  strictEqual(readFileSync(again, 'utf8'), text, 'shrinking twice changes it again');
  const before = await import(pathToFileURL(cases));
  const after = await import(pathToFileURL(shrunk));
  deepStrictEqual(after.values(), before.values());

  const style = join(work, 'style.css');
  writeFileSync(style, '/* the page */\n:root {\n  --a: 1px;\n\n}\n' +
    'a[title="/* kept */"]::after { content: \'it\\\'s /* too */\'; margin: 0/* gap */auto; }\n');
  execFileSync(process.execPath, [tool, 'style', style, shrunk]);
  strictEqual(readFileSync(shrunk, 'utf8'), ':root {\n--a: 1px;\n}\n' +
    'a[title="/* kept */"]::after { content: \'it\\\'s /* too */\'; margin: 0 auto; }\n');
  console.log('shrink-page test passed');
} finally {
  rmSync(work, {recursive: true});
}
