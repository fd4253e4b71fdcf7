// The texts of the program's error boxes, apart from the boxes themselves.
#pragma once

#include <string>
#include <string_view>

namespace murvatel {

// The message of an error as a sentence: a full stop is appended unless the
// message is empty or its last character's code is at most the full stop's
// (the full stop itself, a space, '!', ')', ',', '-', ...).
inline std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

// An error that ended the start-up is named by its kind before its message,
// e.g. "EIntOverflow: Integer overflow.".
inline std::string StartupErrorText(std::string_view kind, std::string_view message) {
    return std::string(kind) + ": " + ErrorBoxText(message);
}

}  // namespace murvatel
