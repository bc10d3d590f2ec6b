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

    // The loop has ended: the page says so and lets go of the keys.
    pageGameEnded: function () {
        if (Module['onGameEnded']) {
            Module['onGameEnded']();
        }
    },
});
