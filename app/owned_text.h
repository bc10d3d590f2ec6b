// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// A heap string that owns its zero-terminated buffer and keeps no spare
// capacity: every change allocates a buffer of exactly the needed size.
class OwnedText {
  public:
    OwnedText(); // the empty text: a one-byte buffer holding the terminator
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;
    ~OwnedText();

    OwnedText& operator=(const char* text);
    void append(const char* text);
    void fromInt(std::int32_t value); // "%d", through one scratch buffer shared by all calls

    const char* chars() const { return text_; } // zero-terminated

  private:
    char* text_;
};
