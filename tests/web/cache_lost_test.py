# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Offline play after the site's Cache Storage is lost (a player clearing
part of the site's data, or the browser evicting it) while its service worker
stays: one visit online is enough for the release to be kept whole again, and
the game plays with the server gone.

Usage: pytest cache_lost_test.py   (the folder: PIPSTORM_WEB_DIR, or build/web)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from headless_chromium import stop  # noqa: E402
from page_fixtures import (CACHES_JS, chromium, game_plays, release_kept,  # noqa: E402,F401
                           wait, web_dir)
from page_session import served, severe_console  # noqa: E402

CLEAR_JS = """
const done = arguments[arguments.length - 1];
caches.keys().then(keys => Promise.all(keys.map(key => caches.delete(key)))).then(() => done());
"""


def test_one_visit_after_the_cache_is_lost_keeps_the_game_offline(chromium, web_dir):  # noqa: F811
    with served(web_dir) as (url, server):
        chromium.get(url)
        game_plays(chromium)
        release_kept(chromium, web_dir)
        chromium.execute_async_script(CLEAR_JS)
        wait(chromium, "the caches gone", lambda d: d.execute_async_script(CACHES_JS) == {})

        chromium.refresh()  # online, once
        game_plays(chromium)
        release_kept(chromium, web_dir)

        stop(server)  # the network is gone
        chromium.refresh()
        game_plays(chromium)
        assert not severe_console(chromium)
