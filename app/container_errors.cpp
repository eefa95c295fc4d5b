// How the standard containers report a misuse in this program (an index
// past the end, a size beyond what can be held): the C++ runtime calls these
// functions, and its own versions build std::logic_error and its kin, whose
// text lives in the runtime's old reference-counted string; that string, the
// random device it drags along and the exception classes cost some 34 KiB of
// the executable. These throw std::bad_alloc for memory that cannot be had,
// as the runtime does, and otherwise one small error whose text is the
// runtime's own words; either reaches the program's last-resort report.
#include <exception>
#include <new>
#include <string>

#if defined(__GLIBCXX__)
namespace {

class ContainerMisuse : public std::exception {
public:
    explicit ContainerMisuse(const char* text) noexcept : text_(text ? text : "a container was misused") {}
    const char* what() const noexcept override { return text_; }

private:
    const char* text_; // the runtime's texts are string literals
};

} // namespace

namespace std {
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_alloc(); }
void __throw_length_error(const char* text) { throw ContainerMisuse(text); }
void __throw_logic_error(const char* text) { throw ContainerMisuse(text); }
void __throw_out_of_range(const char* text) { throw ContainerMisuse(text); }
// The text is the format, not filled in: it names the function that failed.
void __throw_out_of_range_fmt(const char* format, ...) { throw ContainerMisuse(format); }
void __throw_invalid_argument(const char* text) { throw ContainerMisuse(text); }
} // namespace std
#endif
