// Writes text/case_table.cpp: the window manager's own simple upper-case
// mapping of every UTF-16 unit, as its ordinal case-insensitive comparison
// and its window lookup by name fold case. Run by scripts/make-case-table.
#include <windows.h>

#include <cstdio>

int main()
{
    using Upcase = WCHAR(WINAPI*)(WCHAR);
    const auto upcase = reinterpret_cast<Upcase>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlUpcaseUnicodeChar")));
    if (!upcase) return 1;
    std::printf("// Written by scripts/make-case-table from the window manager's own mapping;\n"
                "// do not edit. Runs of units that map by one offset: first, last, offset,\n"
                "// step (2 where only every other unit of the run maps).\n"
                "#include \"text/case_table.h\"\n\n"
                "const CaseRun kUpperCaseRuns[] = {\n");
    int count = 0;
    for (unsigned first = 0; first < 0x10000;) {
        const int offset = upcase(static_cast<WCHAR>(first)) - static_cast<int>(first);
        if (offset == 0) {
            ++first;
            continue;
        }
        // A run of one offset, either unit after unit or every other unit.
        unsigned step = 1;
        if (first + 2 < 0x10000 && upcase(static_cast<WCHAR>(first + 1)) == first + 1 &&
            upcase(static_cast<WCHAR>(first + 2)) - static_cast<int>(first + 2) == offset)
            step = 2;
        unsigned last = first;
        while (last + step < 0x10000 && upcase(static_cast<WCHAR>(last + step)) - static_cast<int>(last + step) == offset &&
               (step == 1 || upcase(static_cast<WCHAR>(last + 1)) == last + 1))
            last += step;
        std::printf("    {0x%04X, 0x%04X, %d, %u},\n", first, last, offset, step);
        ++count;
        first = last + 1;
    }
    std::printf("};\n\nconst std::size_t kUpperCaseRunCount = %d;\n", count);
    return 0;
}
