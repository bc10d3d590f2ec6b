// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Cases where a space or a line break between two tokens carries meaning.
/* a block comment
   over two lines */
export function values() {
  const a = 2, b = 3;
  const sums = [a - -b, a + +b, a - - b, a+ ++[0][0]];
  const ratio = a / b / 2; // divisions, not a pattern
  const pattern = /[/ ]+\/*/g; // a pattern with a slash and a space
  const text = `line one
    line two ${ a + b } and ${`inner ${b}`}`;
  let c = a
  ++c
  const words = 'it\'s' + "a // b" + ` /* c */ `;
  const f = function () {
    return a /* not yet */
      + b;
  };
  const g = x => x?.y ?? 1.5 .toFixed(1);
  const h = a < !--c;
  return [sums, ratio, 'x y'.replace(pattern, '-'), text, c, words, f(), g({}), h, 1 .toString()];
}
