// The one error type that travels up through the installer's phases.  Its
// message is the text that the entry point shows in a box before it ends the
// process with exit code 1; the operations that may raise it say so.
#pragma once

#include <stdexcept>
#include <string>

namespace kelo {

class SetupError : public std::runtime_error {
public:
    explicit SetupError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kelo
