// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/owned_text.h"

#include <cstdio>
#include <cstring>

namespace {

char fromIntScratch[104]; // shared by every fromInt call

char* copyOf(const char* text, std::size_t length) {
    char* buffer = new char[length + 1];
    // The extra byte is the terminator, so text must be zero-terminated at exactly length.
    std::memcpy(buffer, text, length + 1);
    return buffer;
}

} // namespace

OwnedText::OwnedText() : text_(new char[1]{'\0'}) {}

OwnedText::~OwnedText() {
    delete[] text_;
}

OwnedText& OwnedText::operator=(const char* text) {
    // Copying before freeing lets text point into this object's own buffer, and keeps the old text
    // if the allocation throws.
    char* fresh = copyOf(text, std::strlen(text));
    delete[] text_;
    text_ = fresh;
    return *this;
}

void OwnedText::append(const char* text) {
    const std::size_t ownLength = std::strlen(text_);
    const std::size_t addedLength = std::strlen(text);
    // Joining 7 and 2 characters takes 10 bytes; the second copy brings the terminator.
    char* joined = new char[ownLength + addedLength + 1];
    std::memcpy(joined, text_, ownLength);
    std::memcpy(joined + ownLength, text, addedLength + 1);
    delete[] text_;
    text_ = joined;
}

void OwnedText::fromInt(std::int32_t value) {
    // The scratch is overwritten by the next call, so the result is copied out at once.
    std::snprintf(fromIntScratch, sizeof fromIntScratch, "%d", static_cast<int>(value));
    *this = fromIntScratch;
}
