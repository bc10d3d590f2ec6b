# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Whether a picture on the screen is crisp, read from a screenshot: each of
its pixels a whole k x k block of device pixels, so that along rows and
columns across it every colour change falls on one grid of k."""


def changes_along(rgb, start, count, step):
    """Where the colour changes along a line of `count` pixels of the
    screenshot, from byte offset `start`, `step` bytes apart."""
    found = []
    before = rgb[start:start + 3]
    for i in range(1, count):
        at = start + i * step
        pixel = rgb[at:at + 3]
        if pixel != before:
            found.append(i)
        before = pixel
    return found


def grid_faults(shot, x0, y0, width, height, k):
    """For the width x height device pixels at (x0, y0) of a screenshot (as
    headless_chromium.screenshot() gives it: width, height and bytes): the
    lines whose colour changes fall off one grid of k, and how many changes
    there were in all. Lines 23 device pixels apart cross every phase of a
    picture's pixel."""
    shot_width, _, rgb = shot
    stride = shot_width * 3
    lines = [("row", y - y0, y * stride + x0 * 3, width, 3) for y in range(y0, y0 + height, 23)]
    lines += [("column", x - x0, y0 * stride + x * 3, height, stride)
              for x in range(x0, x0 + width, 23)]
    phases = {"row": set(), "column": set()}
    faults = []
    seen = 0
    for name, at, start, count, step in lines:
        changes = changes_along(rgb, start, count, step)
        phases[name].update(i % k for i in changes)
        if len(phases[name]) > 1:
            faults.append("along %s %d colour changes off a grid of %d at %s" % (
                name, at, k, changes[:12]))
        seen += len(changes)
    return faults, seen
