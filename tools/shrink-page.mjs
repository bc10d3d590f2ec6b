// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The page's scripts and stylesheet as they are served: without their comments and
// indentation, which are a third of what a visitor downloads. A script keeps each token as
// written and one line break wherever it had any, so that neither its code nor where a
// semicolon is inserted can change; it is parsed again and must give the same syntax tree,
// or nothing is written. A stylesheet keeps its lines as written, less their indentation.
// Usage: node shrink-page.mjs module|script|style INPUT OUTPUT   (acorn from NODE_PATH)

import {createRequire} from 'node:module';
import {readFileSync, writeFileSync} from 'node:fs';

const [kind, input, output] = process.argv.slice(2);
if (process.argv.length !== 5 || !['module', 'script', 'style'].includes(kind)) {
  console.error('usage: shrink-page.mjs module|script|style INPUT OUTPUT');
  process.exit(2);
}

// Characters that cannot join their neighbour into another token: beside one of them the
// space goes.
const ALONE = new Set('(){}[];,:="\'`');
const LINE_BREAK = /[\n\r\u2028\u2029]/;

function shrinkScript(source) {
  const acorn = createRequire(import.meta.url)('acorn');
  const options = {ecmaVersion: 'latest', sourceType: kind};
  let shrunk = '';
  let end = -1;
  for (const token of acorn.tokenizer(source, options)) {
    if (end >= 0) {
      const gap = source.slice(end, token.start);
      if (LINE_BREAK.test(gap)) {
        shrunk += '\n';
      } else if (gap !== '' && !ALONE.has(shrunk.at(-1)) && !ALONE.has(source[token.start])) {
        shrunk += ' ';
      }
    }
    shrunk += source.slice(token.start, token.end);
    end = token.end;
  }
  shrunk += '\n';
  // The syntax tree without its positions.
  const tree = text => JSON.stringify(acorn.parse(text, options),
    (key, value) => (key === 'start' || key === 'end' ? undefined : value));
  if (tree(shrunk) !== tree(source)) {
    console.error(`${input}: shrinking it would change its code`);
    process.exit(1);
  }
  return shrunk;
}

// Comments go (a string's text stays, whatever it holds), then each line's indentation and
// the lines left empty. A comment is a space to CSS: one stays where it stood between two
// words.
function shrinkStyle(source) {
  const pieces = source.match(/\/\*[\s\S]*?\*\/|"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'|[^/"']+|./g);
  const text = pieces.map(piece => (piece.startsWith('/*') ? ' ' : piece)).join('');
  return text.split('\n').map(line => line.trim()).filter(line => line !== '').join('\n') + '\n';
}

const source = readFileSync(input, 'utf8');
writeFileSync(output, kind === 'style' ? shrinkStyle(source) : shrinkScript(source));
