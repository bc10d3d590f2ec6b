# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Offline play after the site's Cache Storage is lost (a player clearing
part of the site's data, or the browser evicting it) while its service worker
stays: one visit online is enough for the release to be kept whole again, and
the game plays with the server gone."""

from game_page import wait_until
from headless_chromium import stop
from site_cache import caches, release_kept

CLEAR_JS = """
const done = arguments[arguments.length - 1];
caches.keys().then(keys => Promise.all(keys.map(key => caches.delete(key)))).then(() => done());
"""


def test_one_visit_after_the_cache_is_lost_keeps_the_game_offline(game, serve, web_dir):
    served = serve(web_dir)
    page = game(url=served.url)
    driver = page.driver
    page.plays()
    release_kept(driver, web_dir)
    driver.execute_async_script(CLEAR_JS)
    wait_until(driver, "the caches gone", lambda: caches(driver) == {})

    driver.refresh()  # online, once
    page.plays()
    release_kept(driver, web_dir)

    stop(served.process)  # the network is gone
    driver.refresh()
    page.plays()
    page.assert_console_clean()
