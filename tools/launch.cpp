// Starts opalune.exe (beside this program) with an exact argument text, taken
// from the environment variable OPALUNE_ARGS, and waits for it. Wine quotes
// each Unix argument that holds a space when it builds a command line, so
// the scripts pass the argument text this way to keep it as the user typed.
#include <windows.h>

#include <string>

int main()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe(path);
    exe = exe.substr(0, exe.find_last_of('\\')) + "\\opalune.exe";

    std::string arguments(GetEnvironmentVariableA("OPALUNE_ARGS", nullptr, 0), '\0');
    arguments.resize(GetEnvironmentVariableA("OPALUNE_ARGS", arguments.data(), static_cast<DWORD>(arguments.size())));
    std::string line = "\"" + exe + "\" " + arguments;

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
