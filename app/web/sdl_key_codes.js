// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// For the page's module of the game's keys (page_keys_main.cpp), linked in with --js-library:
// the key Emscripten's SDL hands the game for a browser key event, by the same lookup as the
// page's events go through.
mergeInto(LibraryManager.library, {
    sdlKeyOfKeyCode__deps: ['$SDL'],
    sdlKeyOfKeyCode: function (keyCode) {
        return SDL.lookupKeyCodeForEvent({keyCode: keyCode});
    },
});
