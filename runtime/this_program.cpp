#include "this_program.h"

#include "text/sysutils.h"
#include "runtime/wide_text.h"

std::wstring ThisProgramPath()
{
    // The path has no limit of its own: the buffer grows until it holds it.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string ThisProgramTitle() { return ApplicationTitle(Narrow(ThisProgramPath())); }
