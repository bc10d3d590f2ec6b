# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Replay records written by hand, in version 2 as docs/REPLAY.md gives it,
for tests that open links the game never made: a record is a list of passes,
each its actions and its clock readings."""

import base64
import os
import re
import struct
import subprocess
import zlib

CODES = {"probe start": 0, "probe report": 1, "down": 2, "right": 3, "left": 4, "up": 5,
         "new game": 6}
GAME_MS = 180000
CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                       "replay-check")


def _unsigned(value):
    out = bytearray()
    while value >= 0x80:
        out.append(value & 0x7F | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def _signed(value):
    value &= 0xFFFFFFFF
    return _unsigned((value << 1 ^ (0xFFFFFFFF if value >> 31 else 0)) & 0xFFFFFFFF)


def _runs(values, put):
    runs = []
    for value in values:
        if runs and runs[-1][0] == value:
            runs[-1][1] += 1
        else:
            runs.append([value, 1])
    return _unsigned(len(runs)) + b"".join(put(value) + _unsigned(n) for value, n in runs)


def record(passes, score=0, frame_hash=0):
    """The bytes of a record of `passes`, [(actions, readings)...], claiming
    `score` and `frame_hash`. It starts from a fresh program's loop whose first
    frame is over (no probe running), so that its pass 0 begins with a new
    game."""
    body = b"".join(_signed(v) for v in (0, 0, 0, 0, 0, 0, -1, -1)) + _unsigned(0)
    body += _unsigned(len(passes)) + _runs([len(r) for _, r in passes], _unsigned)
    readings = [ms for _, r in passes for ms in r]
    body += _runs([ms - (readings[i - 1] if i else 0) for i, ms in enumerate(readings)], _signed)
    actions = [(p, a) for p, (acts, _) in enumerate(passes) for a in acts]
    body += _unsigned(len(actions))
    before = 0
    for p, action in actions:
        body += _unsigned(p - before) + bytes([CODES[action]])
        before = p
    body += _signed(score) + struct.pack("<Q", frame_hash)
    whole = bytes([2]) + _unsigned(len(body)) + body
    return whole + struct.pack("<I", zlib.crc32(whole))


def link_text(record_bytes):
    """The text after #replay=: the record deflated raw, in base64url."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    deflated = packer.compress(record_bytes) + packer.flush()
    return base64.urlsafe_b64encode(deflated).decode().rstrip("=")


def probe_storm(pairs, moves=0, start_ms=1000):
    """A game of F pressed and released: a new game and `moves` presses of Up,
    then a pass for each count of `pairs` with that many presses and releases
    of F (each reads the clock), all in the game's first millisecond, and a
    last pass on which its time runs out. F changes nothing on the board, so
    storms of any size end on the same frame."""
    passes = [(["new game"] + ["up"] * moves, [start_ms, start_ms, start_ms])]
    for n in pairs:
        passes.append((["probe start", "probe report"] * n, [start_ms] * (2 * n + 1)))
    passes.append(([], [start_ms + GAME_MS + 1]))
    return passes


def claiming_what_it_reaches(passes, environment=None):
    """The record of a probe storm's passes, claiming the score and last frame
    that its game reaches, as tools/replay-check finds them for the storm of
    one press a pass (which, within every limit, ends on the same frame)."""
    one = [(acts[:2], reads[:3]) if acts[:1] == ["probe start"] else (acts, reads)
           for acts, reads in passes]
    done = subprocess.run([CHECKER, link_text(record(one))], env=environment,
                          capture_output=True, text=True, timeout=60)
    found = re.match(r"score (-?\d+)\nframe ([0-9a-f]{16})\n", done.stdout)
    if done.returncode != 3 or not found:
        raise RuntimeError("replay-check, on a storm claiming nothing: " + done.stdout +
                           done.stderr)
    return record(passes, int(found.group(1)), int(found.group(2), 16))
