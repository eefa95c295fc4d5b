// Set by hand, then kept: the Remember key writes the look of the window in
// front into monitor.ini as a rule, by real key presses, and the rule holds
// the window after a restart; Remember on a window as found takes the rule
// out again. The user's file keeps every other byte; a file that cannot be
// written stays as it is; a monitor killed while it writes leaves the old
// file or the new one. The wheel, with its modifiers held, steps the window
// under the pointer.
#include "monitor_fixture.h"
#include "target_window.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <cstdio>
#include <optional>
#include <thread>

namespace {

constexpr const char* kKeys = "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nMoreOpaque=Ctrl+Alt+Up\nNormal=Ctrl+Alt+0\n"
                              "ClickThrough=Ctrl+Alt+T\nAlwaysOnTop=Ctrl+Alt+P\nRemember=Ctrl+Alt+S\n";

// The user's own file: a comment, their rule, CRLF line ends and no line
// end after the last line.
const std::string kUserFile = std::string("; mine\r\n[Properties]\r\nUpdateTime=0\r\n\r\n[Rule Theirs]\r\n"
                                          "Title=Nothing of ours\r\nAlpha=9\r\n") + kKeys;

class Remember : public Monitor {
protected:
    std::string File() const { return ReadBytes(scratch_.File("monitor.ini")); }

    // A turn of the wheel at `at` while Ctrl and Shift are held, as the
    // desktop sees them: Wine can let go of a key pressed just as a window
    // of another thread takes the focus in, so the keys are pressed again
    // until they are seen held.
    static void WheelWithCtrlShift(POINT at, MouseButton turn)
    {
        const auto held = [] { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) && (GetAsyncKeyState(VK_SHIFT) & 0x8000); };
        for (int attempt = 0; attempt < 3 && !held(); ++attempt) {
            RunUnix("Z:\\usr\\bin\\xdotool keyup ctrl+shift keydown ctrl+shift");
            WaitUntil(held, 1000);
        }
        ClickAt(at, turn);
        RunUnix("Z:\\usr\\bin\\xdotool keyup ctrl+shift");
    }
};

TEST_F(Remember, ARuleLookHoldsAfterARestartAndForgettingGivesTheFileBack)
{
    TargetWindow target("Remember Kept", "RememberKeptClass");
    StartHidden(kUserFile);
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    Press(target, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TRANSPARENT) != 0; }, 2000));
    Press(target, "ctrl+alt+s");
    ASSERT_TRUE(NoteSays("Remembered"));
    const std::string remembered = File();
    const std::string rule = "[Rule wine_tests.exe]\r\n; Written by the Remember key, which changes or removes it\r\n"
                             "Exe=wine_tests.exe\r\nClass=RememberKeptClass\r\nAlpha=239\r\nClickThrough=yes\r\n\r\n";
    const std::size_t at = kUserFile.find("[Rule Theirs]");
    EXPECT_EQ(remembered, kUserFile.substr(0, at) + rule + kUserFile.substr(at));
    CloseAndExpectExitZero();
    // The rule held the window: given back at the end, and held again by the next monitor.
    EXPECT_FALSE(target.Layered());
    Start();
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 239 && (target.ExStyle() & WS_EX_TRANSPARENT); }, 3000));
    WaitUntilHidden();
    // Normal again by the keys, then Remember: the rule goes, and the file is the user's again.
    Press(target, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TRANSPARENT) == 0; }, 2000));
    Press(target, "ctrl+alt+Up"); // 255
    Press(target, "ctrl+alt+Up"); // normal
    ASSERT_TRUE(WaitUntil([&] { return !target.Layered(); }, 2000));
    Press(target, "ctrl+alt+s");
    ASSERT_TRUE(NoteSays("Forgotten"));
    EXPECT_EQ(File(), kUserFile);
    CloseAndExpectExitZero();
}

TEST_F(Remember, AFileThatCannotBeWrittenStaysAndTheKeysGoOn)
{
    TargetWindow target("Remember Read Only", "RememberReadOnlyClass");
    StartHidden(kUserFile);
    const std::string path = scratch_.File("monitor.ini");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    Press(target, "ctrl+alt+s");
    EXPECT_TRUE(NoteSays("Not remembered: monitor.ini cannot be written (the file is read-only)"));
    Screenshot("remember-note-read-only");
    Press(target, "ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 223; }, 2000)); // still held by the keys
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(File(), kUserFile);
    CloseAndExpectExitZero();
    EXPECT_FALSE(target.Layered());
}

// The user saves the file while the monitor runs, and presses Remember
// before the monitor has read it again: their edit stays.
TEST_F(Remember, AnEditTheMonitorHasNotReadYetStays)
{
    TargetWindow target("Remember Edited", "RememberEditedClass");
    StartHidden(kUserFile);
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    const std::string edited = kUserFile + "\r\n; added while it ran";
    Settings(edited);
    Press(target, "ctrl+alt+s");
    ASSERT_TRUE(NoteSays("Remembered"));
    const std::string now = File();
    EXPECT_NE(now.find("Class=RememberEditedClass"), std::string::npos) << now;
    EXPECT_TRUE(now.ends_with("\r\n; added while it ran")) << now;
    CloseAndExpectExitZero();
}

TEST_F(Remember, ANameTheCodePageCannotHoldMakesTheFileUtf8)
{
    const std::string cyrillic = "\xD0\x9E\xD0\xBA\xD0\xBD\xD0\xBE"; // "Окно", a class name
    TargetWindow target("Remember Cyrillic", cyrillic);
    const std::string cp1252 = "[Windows]\r\nCaf\xE9=200\r\n" + std::string(kKeys);
    StartHidden(cp1252);
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    Press(target, "ctrl+alt+s");
    ASSERT_TRUE(NoteSays("Remembered; monitor.ini is UTF-8 now"));
    const std::string now = File();
    EXPECT_TRUE(now.starts_with("\xEF\xBB\xBF[Windows]\r\nCaf\xC3\xA9=200\r\n")) << now;
    EXPECT_NE(now.find("Class=" + cyrillic + "\r\n"), std::string::npos) << now;
    EXPECT_EQ(now.find('?'), std::string::npos);
    CloseAndExpectExitZero();
    Start();
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 3000)); // the rule reads back
    CloseAndExpectExitZero();
}

std::optional<std::uint64_t> SizeOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// Killed at any moment of a write, the monitor leaves the file it found or
// the one it was writing, never a mix and never none. The kill is aimed at
// each stage in turn, as soon as the folder shows it: the side file being
// written; the side file whole, the replace to come (held there for sure
// while the test keeps monitor.ini open without letting it be replaced,
// which the writer tries again for a second); the file replaced, its old
// bytes still beside it. What the killed process left, which nothing
// changes after the kill, shows where the kill landed; a kill that came
// too late for its stage is aimed again.
TEST_F(Remember, AMonitorKilledWhileItWritesLeavesTheOldFileOrTheNew)
{
    TargetWindow target("Remember Killed", "RememberKilledClass");
    std::string large = kUserFile + "\r\n";
    // Large enough that writing it takes some milliseconds.
    while (large.size() < (16 << 20)) large += "; a comment line that makes the file large enough to take a while\r\n";
    const std::string rule = "[Rule wine_tests.exe]\r\n; Written by the Remember key, which changes or removes it\r\n"
                             "Exe=wine_tests.exe\r\nClass=RememberKilledClass\r\nAlpha=239\r\n\r\n";
    const std::size_t at = large.find("[Rule Theirs]");
    const std::string written = large.substr(0, at) + rule + large.substr(at);
    int olds = 0, news = 0;
    for (const std::string wanted : {"being written", "written whole", "replaced"}) {
        std::string stage;
        for (int attempt = 0; attempt < 8 && stage != wanted; ++attempt) {
            StartHidden(large);
            Press(target, "ctrl+alt+Down");
            ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
            const std::string side = scratch_.File("monitor.ini.~opalune-" + std::to_string(process_->Id()) + "-0");
            const std::string backup = scratch_.File("monitor.ini.~opalune-" + std::to_string(process_->Id()) + "-1");
            const HANDLE held = wanted == "written whole" ? CreateFileA(scratch_.File("monitor.ini").c_str(), GENERIC_READ,
                                                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                                        OPEN_EXISTING, 0, nullptr)
                                                          : INVALID_HANDLE_VALUE;
            FocusForKeys(target.Handle());
            std::thread press([] { PressKey("ctrl+alt+s"); });
            const auto reached = [&] {
                const auto sideSize = SizeOf(side);
                if (wanted == "being written") return sideSize.has_value();
                if (wanted == "written whole") return sideSize == written.size();
                return !sideSize && SizeOf(backup).has_value();
            };
            const ULONGLONG end = GetTickCount64() + 10000;
            while (!reached() && GetTickCount64() < end) Sleep(0);
            process_->Kill();
            ASSERT_TRUE(process_->WaitForExit(5000));
            if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
            press.join();
            const auto sideSize = SizeOf(side);
            stage = sideSize ? (*sideSize < written.size() ? "being written" : "written whole")
                    : SizeOf(backup) ? "replaced"
                                     : "done";
            const std::string now = File();
            EXPECT_TRUE(now == large || now == written) << wanted << ", " << stage << ": " << now.size() << " bytes";
            // Compared whole, not printed whole: a diff of two 16 MiB texts takes more memory than the machine has.
            EXPECT_TRUE(now == (stage == "being written" || stage == "written whole" ? large : written))
                << stage << ": " << now.size() << " bytes";
            (now == large ? olds : news) += 1; // a killed monitor gives nothing back: the next one does
            for (const std::string& left : {side, backup}) DeleteFileA(left.c_str());
        }
        EXPECT_EQ(stage, wanted) << "no kill landed with the side file " << wanted;
    }
    std::printf("killed while writing: %d times the old file, %d times the new\n", olds, news);
}

TEST_F(Remember, TheWheelWithItsModifiersStepsTheWindowUnderThePointer)
{
    TargetWindow under("Remember Wheel Under", "RememberWheelClass");
    TargetWindow front("Remember Wheel Front", "RememberWheelClass");
    SetWindowPos(under.Handle(), nullptr, 100, 300, 240, 120, SWP_NOZORDER);
    SetWindowPos(front.Handle(), nullptr, 400, 300, 240, 120, SWP_NOZORDER);
    StartHidden(std::string(kKeys) + "Wheel=Ctrl+Shift\n");
    FocusForKeys(front.Handle());
    const POINT centre{220, 360};
    WheelWithCtrlShift(centre, MouseButton::WheelDown);
    ASSERT_TRUE(WaitUntil([&] { return under.Opacity() == 239; }, 2000));
    ASSERT_TRUE(NoteSays("239 (94 %)"));
    EXPECT_FALSE(front.Layered());
    WheelWithCtrlShift(centre, MouseButton::WheelDown);
    ASSERT_TRUE(WaitUntil([&] { return under.Opacity() == 223; }, 2000));
    WheelWithCtrlShift(centre, MouseButton::WheelUp);
    ASSERT_TRUE(WaitUntil([&] { return under.Opacity() == 239; }, 2000));
    EXPECT_EQ(under.WheelTurns() + front.WheelTurns(), 0); // swallowed
    // Without the modifiers the wheel is the window's, as always.
    FocusForKeys(under.Handle());
    ClickAt(centre, MouseButton::WheelDown);
    EXPECT_TRUE(WaitUntil([&] { return under.WheelTurns() + front.WheelTurns() > 0; }, 2000));
    EXPECT_EQ(under.Opacity(), 239);
    // Normal gives it back, as for a key's change.
    Press(under, "ctrl+alt+0");
    EXPECT_TRUE(WaitUntil([&] { return !under.Layered(); }, 2000));
    CloseAndExpectExitZero();
}

} // namespace
