#pragma once

#include "platform/text/Cp1252.h"

#include <cstdlib>

// Engine messages are UTF-8. The fuzzers' paths are ASCII and every table byte a message quotes
// comes from the code page, so a message that does not convert back without loss holds a byte
// that nobody converted.
inline void requireUtf8Message(const char* message) {
    bool lossless = false;
    (void)text::cp1252FromUtf8(message, &lossless);
    if (!lossless) {
        std::abort();
    }
}
