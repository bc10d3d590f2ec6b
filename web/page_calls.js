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

    // A game's time has run out: the page keeps its final score. Later, not
    // inside the game's frame, so nothing the page does can stop the game.
    pageGameOver: function (finalScore) {
        setTimeout(function () {
            if (Module['onGameOver']) {
                Module['onGameOver'](finalScore);
            }
        });
    },

    // The loop has ended: the page says so and lets go of the keys.
    pageGameEnded: function () {
        if (Module['onGameEnded']) {
            Module['onGameEnded']();
        }
    },
});
