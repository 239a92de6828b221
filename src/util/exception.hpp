#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace zelk {

/// The base of the errors with which a stage refuses its input.
class ZelkException : public std::exception {
public:
    explicit ZelkException(std::string message) : message_(std::move(message)) {}

    /// The whole message. It may quote a NUL byte of the source, at which `what` would stop.
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

/// A broken invariant, or a chunk that the machine cannot run. It ends the program.
struct RuntimeFault : std::runtime_error {
    using runtime_error::runtime_error;
};

} // namespace zelk
