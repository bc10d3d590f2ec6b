# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Whether the player's inputs move the figure, told from the canvas: a move
changes the board where it stood still before, in the frame that takes it.
Dice rise and sink on their own too, so a move is only told on a still
board, and each input gets a few tries."""

# Longer than the drawing of any die can stand still while it rises (165 ms
# of game time between steps) or sinks (438 ms): frames this far apart differ
# while any die moves.
STILL_MS = 500
# Tries to find the board still before a new game is called for, and tries
# of each input.
STILL_TRIES = 8
ROUNDS = 3


def stands_still(page, frame):
    """Whether the board still shows `frame`, seen before, once the game has
    drawn a frame STILL_MS of its clock after the next one: then no die is
    rising or sinking."""
    since, _ = page.frame_after(1)

    def later():
        _, at, pixels = page.drawn()
        return at >= since + STILL_MS and [pixels]
    return page.wait("the game's frames", later)[0] == frame


def still_frame(page, tries):
    """The canvas once the board stands still, or None if it did not in
    `tries` looks."""
    for _ in range(tries):
        _, before = page.frame_after(1)
        if stands_still(page, before):
            return before
    return None


def still_board(page):
    """The canvas once the board stands still. After a match it may not for
    long (its group sinks for 8 s, then dice rise one after another until the
    board holds 24 again), so where it does not within a few looks, a new
    game: its dice all rest."""
    frame = still_frame(page, STILL_TRIES)
    if frame is None:
        page.new_game()
        frame = still_frame(page, STILL_TRIES)
    assert frame is not None, "the board of a new game does not stand still"
    return frame


def moves_seen(page, actions, what):
    """Runs each (name, action) in turn, on a board that stands still, for a
    few rounds, and returns the names whose action changed the board. At
    least two of four must: the figure may stand at an edge."""
    moved = set()
    for name, action in actions * ROUNDS:
        if name in moved:
            continue
        before = still_board(page)
        action()
        if page.frame_after()[1] != before:
            moved.add(name)
    assert len(moved) >= 2, "%s did not change the board (%d of 4 did)" % (what, len(moved))
    assert page.js("return [window.scrollX, window.scrollY]") == [0, 0], \
        "the page scrolled after " + what
    return moved


def arrow_keys(page, keys):
    """moves_seen's actions for the keys, each pressed for 50 ms."""
    return [(key, lambda key=key: page.keys(("down", key), 0.05, ("up", key))) for key in keys]
