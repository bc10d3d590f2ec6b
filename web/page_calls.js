// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// What the web edition's C++ calls in the page, linked in with --js-library.
mergeInto(LibraryManager.library, {
    // Emscripten's SDL as the game needs it, set before SDL starts (which is
    // when it binds its receiveEvent to the page's events). By default SDL
    // reads the canvas back into the surface on every lock and forces every
    // alpha byte on unlock. The game redraws the whole surface each frame,
    // alpha included, so both are wasted work. And a full queue costs no
    // more than one with room (boundSdlQueue).
    pageUseWholeFrames__deps: ['$SDL', '$boundSdlQueue'],
    pageUseWholeFrames: function () {
        SDL.defaults.copyOnLock = false;
        SDL.defaults.discardOnLock = true;
        SDL.defaults.opaqueFrontBuffer = false;
        boundSdlQueue();
    },

    // SDL's queue keeps the first 10,000 events between two drains (each of
    // the game's frames drains it whole), and drops every later one, but
    // only after copying the queue: a storm of keys would cost the square of
    // its length. While the queue is full, SDL takes each event as ever (the
    // default actions it prevents, the buttons and fingers it counts as down,
    // its "queue full" line) with a stand-in for its queue that is as full,
    // loses what is pushed and cuts for nothing. The game gets the same
    // events, the page the same lines. An unload runs the game's frame from
    // inside SDL (the page refuses SDL that listener): it keeps the queue.
    $boundSdlQueue__deps: ['$SDL'],
    $boundSdlQueue: function () {
        var MAX_EVENTS = 10000;
        var full = {
            length: MAX_EVENTS,
            push: function () {
                return MAX_EVENTS;
            },
            slice: function () {
                return full;
            },
        };
        var receive = SDL.receiveEvent;
        SDL.receiveEvent = function (event) {
            if (SDL.events.length < MAX_EVENTS || event.type === 'unload') {
                receive(event);
                return;
            }
            var queue = SDL.events;
            SDL.events = full;
            try {
                receive(event);
            } finally {
                SDL.events = queue;
            }
        };
    },

    // The calls to the page that run later, not inside the game's frame, so
    // that nothing the page does can stop the game: Module's name(args...),
    // when the page has set one.
    $callPageLater: function (name, args) {
        setTimeout(function () {
            if (Module[name]) {
                Module[name].apply(null, args);
            }
        });
    },

    // The wall-clock time at which performance.now() counts from: the game's
    // clock counts its milliseconds where Date.now(), and so SDL's ticks, do.
    pageClockOrigin: function () {
        return performance.timeOrigin || 0;
    },

    // Calls changed(waiting) whenever the game starts or stops waiting, and
    // says whether it waits now: while the page is hidden, and while the
    // player has paused (the page's watchPause). A pause also stops the
    // loop, and lets go of the keys held, as SDL does when the page is
    // hidden: the same path, so that the game gets the same releases.
    pageWatchVisibility__deps: ['$Browser', '$SDL'],
    pageWatchVisibility: function (changed) {
        var paused = false;
        var tell = function () {
            {{{ makeDynCall('vi', 'changed') }}}(document.hidden || paused ? 1 : 0);
        };
        document.addEventListener('visibilitychange', tell);
        if (Module['watchPause']) {
            Module['watchPause'](function (pause) {
                if (pause === paused) {
                    return;
                }
                paused = pause;
                if (paused) {
                    SDL.receiveEvent({type: 'visibilitychange', preventDefault: function () {}});
                    tell();
                    Browser.mainLoop.pause();
                } else {
                    tell();
                    Browser.mainLoop.resume();
                }
            });
        }
        return document.hidden ? 1 : 0;
    },

    // A game's time has run out: the page keeps its final score and offers
    // the game's record as a replay link (no record: none to offer). The
    // record is copied now, while it is what the game left.
    pageGameOver__deps: ['$callPageLater'],
    pageGameOver: function (finalScore, record, recordSize) {
        var bytes = recordSize > 0 ? HEAPU8.slice(record, record + recordSize) : null;
        callPageLater('onGameOver', [finalScore, bytes]);
    },

    // The score or the whole seconds left of the game shown (the player's,
    // or a replay's) have changed: the page's heading shows them.
    pageGameStatus__deps: ['$callPageLater'],
    pageGameStatus: function (score, secondsLeft) {
        callPageLater('onStatus', [score, secondsLeft]);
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
    pageReplayStarted__deps: ['$callPageLater'],
    pageReplayStarted: function (finalScore) {
        callPageLater('onReplayStarted', [finalScore]);
    },
    pageReplayRefused__deps: ['$callPageLater'],
    pageReplayRefused: function () {
        callPageLater('onReplayRefused', []);
    },
    pageReplayEnded__deps: ['$callPageLater'],
    pageReplayEnded: function () {
        callPageLater('onReplayEnded', []);
    },

    // How fast the replay plays, as the page's controls stand: 0 while
    // paused, 1, or 2 for double speed.
    pageReplaySpeed: function () {
        var speed = Module['replaySpeed'] ? Module['replaySpeed']() : 1;
        return typeof speed === 'number' ? speed | 0 : 1;
    },

    // The seed the page was handed for the game (a board's attempt), from 0
    // to 2^31 - 1, or -1 for none: the game's clock then starts there.
    pageIssuedSeed: function () {
        var seed = Module['issuedSeed'];
        return typeof seed === 'number' && seed >= 0 && seed <= 2147483647 && seed % 1 === 0
            ? seed : -1;
    },

    // The loop has ended: the page says so and lets go of the keys.
    pageGameEnded: function () {
        if (Module['onGameEnded']) {
            Module['onGameEnded']();
        }
    },
});
