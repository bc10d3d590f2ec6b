# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""A storm of keys in headless Chromium (a stuck key repeat, a script): F
pressed and released thousands of times in one task, each release an output
line. The page must stay linear: 30,000 key events cost at most ten times
what 3,000 cost, the page's log shows only its last few hundred lines, and
the console keeps every one.

The cost is the time from the first key event to the frame after the one
that handled them all; each size is timed up to three times and the fastest
counts, so that a busy machine slows neither into a false ratio."""

import re

SMALL, LARGE = 3000, 30000
KEPT_AT_MOST = 1000
TRIES = 3

# F pressed and released count / 2 times on the board, as the page's own
# controls send keys; resolves with the milliseconds until the frame after.
STORM_JS = """
const [count, done] = arguments;
const canvas = document.getElementById('screen');
const start = performance.now();
for (let i = 0; i < count / 2; i++) {
  for (const type of ['keydown', 'keyup']) {
    const event = new KeyboardEvent(type, {bubbles: true, cancelable: true});
    Object.defineProperty(event, 'keyCode', {value: 70});
    canvas.dispatchEvent(event);
  }
}
requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
"""

FPS_LINE = re.compile(r"^FPS = ", re.M)


def storm(page, count):
    return page.driver.execute_async_script(STORM_JS, count)


def test_a_key_storm_costs_linear_time_and_keeps_every_line(game):
    page = game()
    page.driver.set_script_timeout(120)
    storm(page, 200)  # the code warmed up
    times = {SMALL: [], LARGE: []}
    for _ in range(TRIES):
        for count in (SMALL, LARGE):
            times[count].append(storm(page, count))
        small, large = min(times[SMALL]), min(times[LARGE])
        if large <= 10 * small:
            break
    assert large <= 10 * small, "%d key events cost %.1f times what %d cost (%s)" % (
        LARGE, large / small, SMALL, times)

    lines = page.log().splitlines()
    assert len(lines) <= KEPT_AT_MOST, "the page's log holds %d lines" % len(lines)
    assert len(lines) >= 100 and all(FPS_LINE.match(line) for line in lines[-100:]), \
        "the page's log does not end with the storm's lines: %s" % lines[-3:]
    # Past the 10,000 events its queue holds, SDL drops each with a warning:
    # one line for the storm, not one for each event.
    console = page.read_console()
    warnings = sum(1 for e in console if "SDL event queue full" in e["message"])
    assert 1 <= warnings <= 3, "the queue's warning printed %d times" % warnings
    # The console keeps every line the page's log has let go.
    before = sum(1 for e in console if '"FPS = ' in e["message"])
    storm(page, SMALL)
    after = sum(1 for e in page.read_console() if '"FPS = ' in e["message"])
    assert after - before == SMALL // 2, \
        "the console has %d of the %d lines" % (after - before, SMALL // 2)
