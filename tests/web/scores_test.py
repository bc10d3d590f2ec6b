# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""What the web page keeps of finished games, in headless Chromium as a
player meets it: the best and the recent games across reloads, and from
another tab."""

import json

from score_page import finish_game, state, store, stored

# Every page's clock runs at the real pace until a game is run to its end.
REAL = 1


def test_best_survives_a_reload(game):
    page = game(speed=REAL)
    now = state(page)
    assert not now["bar"] and not now["recent"], "scores shown before any game finished"
    # A game left for a new one is not finished: a minute of it played at
    # sixty times the pace, then the real pace again.
    page.set_speed(60, 61000)
    page.played_until(119)
    mark = page.caption_mark()
    page.new_game()
    page.wait_for_new_game("a new game", mark)
    score, now = finish_game(page)
    assert now["best"] == "Best: %d" % score, "after the game: " + now["best"]
    assert now["games"] == [score], "recent games after one finished: %s" % now["games"]
    assert now["newBest"], "the first best is not marked"
    assert stored(page)["best"] == score and len(stored(page)["games"]) == 1, \
        "stored: %s" % now["stored"]
    # Once only: the game's frames after the end, over two seconds of its
    # clock, tell the page nothing more.
    page.wait_frames(10, 2000)
    assert state(page)["games"] == [score], "the end was told again"

    page.reload()
    now = state(page)
    assert now["bar"] and now["best"] == "Best: %d" % score, "after a reload: %s" % now["best"]
    assert now["games"] == [score] and not now["newBest"] and not now["share"], \
        "after a reload: %s" % now
    second, now = finish_game(page)
    assert now["games"] == [second, score], "two games: %s" % now["games"]
    assert now["newBest"] == (second > score), "new best marked %s" % now["newBest"]
    page.assert_console_clean()


def test_a_lower_game_keeps_the_best(game):
    page = game(speed=REAL)
    # 20 games, as many as are kept, a minute apart.
    seeded = {"best": 50, "games": [{"score": (50, 7)[i % 2], "date": 1700000000000 - i * 60000}
                                    for i in range(20)]}
    store(page, json.dumps(seeded))
    page.reload()
    assert state(page)["best"] == "Best: 50", "seeded best not shown: " + state(page)["best"]
    score, now = finish_game(page)
    assert score < 50, "the game scored %d" % score
    assert now["best"] == "Best: 50" and not now["newBest"], "after a lower game: %s" % now
    kept = stored(page)
    assert kept["best"] == 50, "stored best %s" % kept["best"]
    assert [g["score"] for g in kept["games"][:3]] == [score, 50, 7] and len(kept["games"]) == 20, \
        "stored games: %s" % kept["games"]
    assert kept["games"][1:] == seeded["games"][:19], "the oldest game is not the one dropped"
    page.assert_console_clean()


def test_another_tab_updates_the_best(game, page_url):
    page = game(speed=REAL)
    first = page.driver.current_window_handle
    page.open_tab(page_url)
    score, _ = finish_game(page)
    page.driver.switch_to.window(first)
    now = page.wait("the other tab's game", lambda: state(page)["bar"] and state(page))
    assert now["best"] == "Best: %d" % score and now["games"] == [score], \
        "the first tab shows %s %s" % (now["best"], now["games"])
    assert not now["newBest"] and not now["share"], "another tab's game marked here"
    page.assert_console_clean()
