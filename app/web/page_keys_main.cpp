// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Writes the page's module of the game's keys, as the browser's key codes that Emscripten's SDL
// turns into the keys of the event table: every key the game takes, those that end the game, and
// the key whose press asks for each action. The web build runs it and bundles the module into
// the page, which needs the game's keys before the game's program runs (its start card takes
// them) and sends them for the touch controls and the gamepad. Built with Emscripten for node,
// so that the keys are the web build's. Exit status: 0 once written, 1 when a key of the table
// has no browser key code or the file cannot be written, 2 for wrong use.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/event_table.h"

// Emscripten's SDL's key for a browser key event of this key code (sdl_key_codes.js).
extern "C" std::int32_t sdlKeyOfKeyCode(std::int32_t keyCode);

namespace {

constexpr std::int32_t MAX_KEY_CODE = 255; // the browser's key codes fit a byte

// A browser key code and the row of the event table it meets.
struct PageKey {
    std::int32_t keyCode;
    const KeyBinding* binding;
};

// The page's name of an action: the enumerator's, in the page's ALL_CAPS.
const char* nameOf(LoopAction action) {
    switch (action) {
    case LoopAction::None:
        return "NONE";
    case LoopAction::Quit:
        return "QUIT";
    case LoopAction::ProbeStart:
        return "PROBE_START";
    case LoopAction::ProbeReport:
        return "PROBE_REPORT";
    case LoopAction::NewGame:
        return "NEW_GAME";
    case LoopAction::MoveDown:
        return "MOVE_DOWN";
    case LoopAction::MoveRight:
        return "MOVE_RIGHT";
    case LoopAction::MoveLeft:
        return "MOVE_LEFT";
    case LoopAction::MoveUp:
        return "MOVE_UP";
    }
    return "NONE";
}

// The key codes of the keys that match, each once, in the table's order.
template <typename Match>
void writeKeyCodes(std::FILE* out, const std::vector<PageKey>& keys, Match matches) {
    std::vector<std::int32_t> written;
    for (const PageKey& key : keys) {
        if (matches(*key.binding) &&
            std::find(written.begin(), written.end(), key.keyCode) == written.end()) {
            std::fprintf(out, "%s%d", written.empty() ? "" : ", ", static_cast<int>(key.keyCode));
            written.push_back(key.keyCode);
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::puts("usage: page_keys OUTPUT_JS");
        return 2;
    }
    std::vector<PageKey> keys;
    for (const KeyBinding& binding : KEY_BINDINGS) {
        const std::size_t before = keys.size();
        for (std::int32_t keyCode = 1; keyCode <= MAX_KEY_CODE; ++keyCode) {
            if (sdlKeyOfKeyCode(keyCode) == binding.key) {
                keys.push_back({keyCode, &binding});
            }
        }
        if (keys.size() == before) {
            std::fprintf(stderr, "page_keys: no browser key gives the game's key %d\n",
                         static_cast<int>(binding.key));
            return 1;
        }
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("// The game's keys as the page's key codes, written by the web build from the\n"
               "// game's event table (app/web/page_keys_main.cpp).\n"
               "// Every key the game takes, on its press or its release.\n"
               "export const GAME_KEYS = [",
               out);
    writeKeyCodes(out, keys, [](const KeyBinding&) { return true; });
    std::fputs("];\n// The keys that end the game.\nexport const QUIT_KEYS = [", out);
    writeKeyCodes(out, keys, [](const KeyBinding& b) { return b.action == LoopAction::Quit; });
    std::fputs(
        "];\n// The key whose press asks the game for each action: the one the page sends.\n", out);
    std::vector<LoopAction> named;
    for (const PageKey& key : keys) {
        const LoopAction action = key.binding->action;
        if (key.binding->edge == KeyEdge::Press &&
            std::find(named.begin(), named.end(), action) == named.end()) {
            std::fprintf(out, "export const %s = %d;\n", nameOf(action),
                         static_cast<int>(key.keyCode));
            named.push_back(action);
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
