#include "settings_editor.h"

#include "settings/file_bytes.h"
#include "runtime/com_scope.h"
#include "runtime/handle.h"
#include "runtime/system_library.h"
#include "runtime/wide_text.h"

#include <shellapi.h>

// A line added here needs its leading ";" too, or a new file would change what the monitor does.
const char* const kExampleSettings =
    "; Opalune's monitor reads this file. Lines that start with ; are comments;\r\n"
    "; take the ; away from the lines you want. The guide (README.txt) tells more.\r\n"
    ";\r\n"
    "; [Properties]\r\n"
    "; UpdateTime=10000\r\n"
    ";\r\n"
    "; A window by its title or class, and its opacity from 0 to 255:\r\n"
    "; [Windows]\r\n"
    "; Untitled - Notepad=200\r\n"
    ";\r\n"
    "; Every window that matches, from the moment it appears:\r\n"
    "; [Rule Notepad]\r\n"
    "; Exe=notepad.exe\r\n"
    "; Alpha=220\r\n"
    "; InactiveAlpha=160\r\n"
    ";\r\n"
    "; Keys for the window in front:\r\n"
    "; [Hotkeys]\r\n"
    "; LessOpaque=Ctrl+Alt+Down\r\n"
    "; MoreOpaque=Ctrl+Alt+Up\r\n"
    "; Normal=Ctrl+Alt+0\r\n"
    "; Remember=Ctrl+Alt+S\r\n"
    "; Peek=Ctrl+Alt+Space\r\n";

namespace {

// A new file with the example; one that exists is left as it is.
void CreateWithExample(const std::wstring& path)
{
    // CREATE_NEW checks and creates in one step, so a file that appears at the same moment is not
    // overwritten either.
    const HANDLE created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) return;
    const KernelHandle file(created);
    DWORD written = 0;
    // The length leaves out the closing zero, which does not belong in a text file.
    WriteFile(file.Get(), kExampleSettings, static_cast<DWORD>(std::char_traits<char>::length(kExampleSettings)), &written,
              nullptr);
}

// ShellExecuteW returns a number dressed as a handle: above 32 is success, anything else an error
// code.
bool Opened(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result) > 32; }

} // namespace

std::string SettingsEditor::Edit(HWND owner, const std::string& path)
{
    const std::wstring file = Widen(path);
    CreateWithExample(file);
    if (!shell32_) shell32_ = std::make_unique<SystemLibrary>(L"shell32.dll");
    if (!ole32_) ole32_ = std::make_unique<SystemLibrary>(L"ole32.dll");
    const auto shellExecute = shell32_->Find<decltype(&ShellExecuteW)>("ShellExecuteW");
    if (!shellExecute) return "monitor.ini cannot be opened: the system's shell32 has no ShellExecuteW";
    const ComScope com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (Opened(shellExecute(owner, L"edit", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL))) return {};
    const std::wstring quoted = L"\"" + file + L"\"";
    if (Opened(shellExecute(owner, L"open", L"notepad.exe", quoted.c_str(), nullptr, SW_SHOWNORMAL))) return {};
    return "monitor.ini cannot be opened: " + FileErrorText(GetLastError());
}
