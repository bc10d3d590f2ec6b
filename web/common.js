// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// What more than one of the page's modules needs. Also run by node (tools/replay-check), so
// nothing here touches the page until it is called.

// The page's own address, without a replay link or any other fragment.
export function pageAddress() {
  return location.href.split('#')[0];
}

export function points(score) {
  return score + (score === 1 ? ' point' : ' points');
}

// The chunks a stream gave, `size` bytes in all, as one array.
export function joinChunks(chunks, size) {
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}
