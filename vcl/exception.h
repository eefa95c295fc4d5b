// The class library's error types. Every error the program reports derives
// from Exception; its message is shown as it stands by the exception display,
// which adds the closing period itself.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is not a number in the form the conversion asks for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
