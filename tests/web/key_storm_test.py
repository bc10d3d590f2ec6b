#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""A storm of keys in headless Chromium (a stuck key repeat, a script): F
pressed and released thousands of times in one task, each release an output
line. The page must stay linear: 30,000 key events cost at most ten times
what 3,000 cost, the page's log shows only its last few hundred lines, and
the console keeps every one.

The cost is the time from the first key event to the frame after the one
that handled them all; each size is timed up to three times and the fastest
counts, so that a busy machine slows neither into a false ratio.

Usage: key_storm_test.py WEB_DIR
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser_test import check, chromium_on, open_game, run_main  # noqa: E402

SMALL, LARGE = 3000, 30000
KEPT_AT_MOST = 1000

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


def main():
    folder = sys.argv[1]
    with chromium_on(folder) as (driver, url):
        driver.set_script_timeout(120)
        page = open_game(driver, url)
        storm(page, 200)  # the code warmed up
        times = {SMALL: [], LARGE: []}
        for _ in range(3):
            for count in (SMALL, LARGE):
                times[count].append(storm(page, count))
            small, large = min(times[SMALL]), min(times[LARGE])
            if large <= 10 * small:
                break
        print("key storm: %d events in %.0f ms, %d in %.0f ms (%.1f times)" % (
            SMALL, small, LARGE, large, large / small))
        check(large <= 10 * small, "%d key events cost %.1f times what %d cost (%s)" % (
            LARGE, large / small, SMALL, times))

        lines = page.log().splitlines()
        check(len(lines) <= KEPT_AT_MOST, "the page's log holds %d lines" % len(lines))
        check(len(lines) >= 100 and all(FPS_LINE.match(line) for line in lines[-100:]),
              "the page's log does not end with the storm's lines: %s" % lines[-3:])
        # Past the 10,000 events its queue holds, SDL drops each with a warning:
        # one line for the storm, not one for each event.
        console = page.read_console()
        warnings = sum(1 for e in console if "SDL event queue full" in e["message"])
        check(1 <= warnings <= 3, "the queue's warning printed %d times" % warnings)
        # The console keeps every line the page's log has let go.
        before = sum(1 for e in console if '"FPS = ' in e["message"])
        storm(page, SMALL)
        after = sum(1 for e in page.read_console() if '"FPS = ' in e["message"])
        check(after - before == SMALL // 2, "the console has %d of the %d lines" % (after - before, SMALL // 2))
        print("key storm test passed")


if __name__ == "__main__":
    run_main(main)
