// What opalune.exe is as a file. Its header names Windows 7 (6.1), the
// oldest system it runs on. Its imports, read from its import table: every
// call that takes or gives text (a window's text or class, a path, the command line,
// a message box, a control) is a W call. The C runtime's own start-up and
// thread primitives, which pass no text of the program's, are the only A
// entries; GetProcAddress takes ASCII names by design.
#include "tests/common/harness.h"

#include "tests/common/desktop.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

struct Import {
    std::string dll;
    std::string name;
};

const IMAGE_NT_HEADERS64* HeadersOf(const std::string& bytes)
{
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
    return reinterpret_cast<const IMAGE_NT_HEADERS64*>(bytes.data() + dos->e_lfanew);
}

// The imports by name of a 64-bit PE file.
std::vector<Import> ImportsOf(const std::string& bytes)
{
    std::vector<Import> imports;
    const auto at = [&](std::size_t offset) { return bytes.data() + offset; };
    const IMAGE_NT_HEADERS64* nt = HeadersOf(bytes);
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    const auto offsetOf = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i)
            if (rva >= sections[i].VirtualAddress && rva < sections[i].VirtualAddress + sections[i].SizeOfRawData)
                return rva - sections[i].VirtualAddress + sections[i].PointerToRawData;
        return 0;
    };
    const DWORD table = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(offsetOf(table))); entry->Name; ++entry) {
        const std::string dll = at(offsetOf(entry->Name));
        const DWORD thunks = entry->OriginalFirstThunk ? entry->OriginalFirstThunk : entry->FirstThunk;
        for (auto* thunk = reinterpret_cast<const ULONGLONG*>(at(offsetOf(thunks))); *thunk; ++thunk) {
            if (*thunk & IMAGE_ORDINAL_FLAG64) continue;
            imports.push_back({dll, at(offsetOf(static_cast<DWORD>(*thunk)) + 2)});
        }
    }
    return imports;
}

TEST(ProgramFile, TheHeaderNamesWindows7)
{
    const std::string bytes = ReadBytes(OpalunePath());
    const IMAGE_OPTIONAL_HEADER64& header = HeadersOf(bytes)->OptionalHeader;
    EXPECT_EQ(header.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_EQ(header.MajorSubsystemVersion, 6);
    EXPECT_EQ(header.MinorSubsystemVersion, 1);
    EXPECT_EQ(header.MajorOperatingSystemVersion, 6);
    EXPECT_EQ(header.MinorOperatingSystemVersion, 1);
}

TEST(ProgramFile, EveryCallThatCarriesTextIsAWCall)
{
    const std::vector<Import> imports = ImportsOf(ReadBytes(OpalunePath()));
    ASSERT_GT(imports.size(), 50u);
    // A calls are named with a capital A after a lower-case letter or digit.
    const std::set<std::string> runtime{"CreateEventA", "CreateSemaphoreA", "GetStartupInfoA", "OutputDebugStringA"};
    std::set<std::string> seen;
    for (const Import& import : imports) {
        seen.insert(import.name);
        const std::string& name = import.name;
        const bool aCall = name.size() > 2 && name.back() == 'A' && (std::islower(static_cast<unsigned char>(name[name.size() - 2])) ||
                                                                   std::isdigit(static_cast<unsigned char>(name[name.size() - 2])));
        if (aCall) {
            EXPECT_TRUE(runtime.count(name)) << import.dll << "!" << name;
        }
    }
    for (const char* call : {"GetCommandLineW", "FindWindowW", "GetWindowTextW", "GetClassNameW", "MessageBoxW",
                             "QueryFullProcessImageNameW", "CreateWindowExW", "SetClipboardData", "DrawTextW"})
        EXPECT_TRUE(seen.count(call)) << call;
}

} // namespace
