// The one error type that travels up through the installer's phases.  Its
// message is the text that the entry point shows in a box before it ends the
// process with exit code 1; the operations that may raise it say so.  The
// message is Unicode, since it may name a registry value in any script.
#pragma once

#include <stdexcept>
#include <string>

namespace kelo {

class SetupError : public std::runtime_error {
public:
    explicit SetupError(const std::wstring& message) : std::runtime_error(Ascii(message)), message_(message) {}

    const std::wstring& Message() const noexcept { return message_; }

private:
    // what(): the message with every character beyond ASCII as "?".
    static std::string Ascii(const std::wstring& text) {
        std::string out;
        for (wchar_t c : text) out.push_back(static_cast<unsigned>(c) < 0x80 ? static_cast<char>(c) : '?');
        return out;
    }

    std::wstring message_;
};

}  // namespace kelo
