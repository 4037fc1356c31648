/*
 * Turns an exception's what() text into a QString by UTF-8 decoding.
 */
#include "platform/forms/ErrorText.h"

namespace forms {

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

} // namespace forms
