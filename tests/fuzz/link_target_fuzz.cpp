// Any bytes as a symbolic link's reparse data: the reader never reads past
// them, and a target it names is a path a file can have: never empty,
// never with a control character.
#include "settings/link_target.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto target = SymbolicLinkTarget("C:\\Tools\\monitor.ini", bytes);
    if (!target) return 0;
    if (target->empty()) std::abort();
    for (const char c : *target)
        if (static_cast<unsigned char>(c) < ' ') std::abort();
    return 0;
}
