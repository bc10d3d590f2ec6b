// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// What the web edition's C++ calls in the page, linked in with --js-library.
mergeInto(LibraryManager.library, {
    // By default Emscripten's SDL reads the canvas back into the surface on
    // every lock and forces every alpha byte on unlock. The game redraws the
    // whole surface each frame, alpha included, so both are wasted work.
    pageUseWholeFrames__deps: ['$SDL'],
    pageUseWholeFrames: function () {
        SDL.defaults.copyOnLock = false;
        SDL.defaults.discardOnLock = true;
        SDL.defaults.opaqueFrontBuffer = false;
    },

    // The wall-clock time at which performance.now() counts from: the game's
    // clock counts its milliseconds where Date.now(), and so SDL's ticks, do.
    pageClockOrigin: function () {
        return performance.timeOrigin || 0;
    },

    // Calls changed(hidden) whenever the page is hidden or shown again, and
    // says whether it is hidden now.
    pageWatchVisibility: function (changed) {
        document.addEventListener('visibilitychange', function () {
            {{{ makeDynCall('vi', 'changed') }}}(document.hidden ? 1 : 0);
        });
        return document.hidden ? 1 : 0;
    },

    // A game's time has run out: the page keeps its final score and offers
    // the game's record as a replay link (no record: none to offer). Later,
    // not inside the game's frame, so nothing the page does can stop the
    // game; the record is copied now, while it is what the game left.
    pageGameOver: function (finalScore, record, recordSize) {
        var bytes = recordSize > 0 ? HEAPU8.slice(record, record + recordSize) : null;
        setTimeout(function () {
            if (Module['onGameOver']) {
                Module['onGameOver'](finalScore, bytes);
            }
        });
    },

    // The record of the replay link the page was opened with, as the page
    // decoded it: its size, or -1 for no link, then its bytes.
    pageReplaySize: function () {
        var record = Module['replayRecord'];
        return record instanceof Uint8Array ? record.length : -1;
    },
    pageReplayCopy: function (to) {
        HEAPU8.set(Module['replayRecord'], to);
    },

    // The replay link's game plays back, reaching finalScore; or the link
    // was refused and the visit's own game plays; or the replay has shown
    // its last frame.
    pageReplayStarted: function (finalScore) {
        setTimeout(function () {
            if (Module['onReplayStarted']) {
                Module['onReplayStarted'](finalScore);
            }
        });
    },
    pageReplayRefused: function () {
        setTimeout(function () {
            if (Module['onReplayRefused']) {
                Module['onReplayRefused']();
            }
        });
    },
    pageReplayEnded: function () {
        setTimeout(function () {
            if (Module['onReplayEnded']) {
                Module['onReplayEnded']();
            }
        });
    },

    // How fast the replay plays, as the page's controls set it: 0 while
    // paused, 1, or 2 for double speed.
    pageReplaySpeed: function () {
        var speed = Module['replaySpeed'];
        return typeof speed === 'number' ? speed | 0 : 1;
    },

    // The loop has ended: the page says so and lets go of the keys.
    pageGameEnded: function () {
        if (Module['onGameEnded']) {
            Module['onGameEnded']();
        }
    },
});
