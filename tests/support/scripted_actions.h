// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <deque>

#include "replay/loop_action.h"

// Actions a test or a benchmark lines up for the loop's drains: each drain
// takes all that are pending, front first.
struct ScriptedActions final : ActionSource {
    std::deque<LoopAction> pending;

    bool next(LoopAction& action) override {
        if (pending.empty()) {
            return false;
        }
        action = pending.front();
        pending.pop_front();
        return true;
    }
};
