// Any bytes as the profile reader's list of zero-ended texts, cut to any
// key-list size: the names come back in order, none empty, none holding a
// zero byte, none reaching past what the reader copied, and the names kept
// are the leading ones that fit in the buffer with their zero bytes.
#include "monitor/settings_rules.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::size_t bufferSize = 1 + data[0] % 64;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto names = ParseList(bytes.data(), bytes.size());
    std::size_t at = 0;
    for (const std::string& name : names) {
        Check(!name.empty());
        Check(name.find('\0') == std::string::npos);
        Check(bytes.compare(at, name.size(), name) == 0);
        at += name.size() + 1;
        Check(at <= bytes.size() + 1);
    }
    const auto kept = NamesThatFit(names, bufferSize);
    std::size_t used = 1;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        Check(kept[i] == names[i]);
        used += kept[i].size() + 1;
    }
    Check(used <= bufferSize);
    if (kept.size() < names.size()) Check(used + names[kept.size()].size() + 1 > bufferSize);
    return 0;
}
