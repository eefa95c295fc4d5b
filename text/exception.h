// The class library's error types. Every error the program reports derives
// from Exception; its message is shown as it stands by the exception display,
// which adds the closing period itself.
#pragma once

#include <exception>
#include <string>

// On std::exception rather than std::runtime_error: the latter keeps its
// text in the runtime's reference-counted string, which alone would bring
// some 20 KiB of the C++ runtime into the program.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// A text that is not a number in the form the conversion asks for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
