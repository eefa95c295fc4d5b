// A GUI program has no console for the C++ runtime's verbose message on an
// unhandled exception; ending at once also keeps the runtime's name
// demangler, a sixth of the program's size, out of the executable.
#include <cstdlib>

#if defined(__GLIBCXX__)
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
} // namespace __gnu_cxx
#endif
