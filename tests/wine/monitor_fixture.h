// The fixture of the monitor's tests: opalune.exe monitor run in a scratch
// directory of its own, with its own monitor.ini.
#pragma once

#include "tests/common/desktop.h"
#include "tests/common/harness.h"
#include "target_window.h"
#include "transparency/window_changer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class Monitor : public testing::Test {
protected:
    void Settings(const std::string& text) { WriteBytes(scratch_.File("monitor.ini"), text); }
    // Rewrites the file so that its time on disk changes too, as an editor's save does.
    void EditSettings(const std::string& text)
    {
        const std::string path = scratch_.File("monitor.ini");
        WIN32_FILE_ATTRIBUTE_DATA before{};
        GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before);
        Settings(text);
        const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        ULARGE_INTEGER later{{before.ftLastWriteTime.dwLowDateTime, before.ftLastWriteTime.dwHighDateTime}};
        later.QuadPart += 10000000; // one second on
        const FILETIME written{later.LowPart, later.HighPart};
        SetFileTime(file, nullptr, nullptr, &written);
        CloseHandle(file);
    }

    // Starts the monitor and waits for its window.
    void Start()
    {
        process_ = std::make_unique<OpaluneProcess>(OpaluneCommandLine("monitor"), scratch_.Path());
        ASSERT_TRUE(process_->Started());
        form_ = process_->WaitForWindow("TOpaluneMonitor");
        ASSERT_NE(form_, nullptr);
    }

    // Starts the monitor on these settings, once its window has hidden
    // itself: from then on, the test decides which window is in front.
    void StartHidden(const std::string& settings)
    {
        Settings(settings);
        Start();
        WaitUntilHidden();
    }

    // A key press (xdotool's names) into the window, brought in front first.
    static void Press(const TargetWindow& target, const std::string& keys)
    {
        FocusForKeys(target.Handle());
        PressKey(keys);
    }

    // The monitor has shown its window and hidden it again after its three
    // seconds, and the front has passed to another window and stays there,
    // so from then on the test decides which window is in front.
    void WaitUntilHidden()
    {
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form_) != 0; }, 5000));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(form_); }, 6000));
        // The hidden window hands the front to the next one (the tray's, here)
        // once it is already hidden, and that window's thread takes it, the
        // X server's focus with it, when it next runs: a window brought in
        // front before then loses the front to it again, and with the front
        // the keys pressed into it.
        ASSERT_TRUE(WaitUntil([&] { return FrontPassedOn(form_); }, 5000)) << DescribeFront();
    }

    // The monitor takes a thread that answered it a moment ago to answer
    // still, and sends it the next change without asking it first: true
    // once the window's last answer is too old for that (twice over, since
    // the monitor notes an answer a little after the window gave it).
    static bool LastAnswerIsStale(const TargetWindow& window)
    {
        return GetTickCount64() - window.LastAnswerAt() > 2 * WindowChanger::kAnsweredLatelyMs;
    }

    // Passes have run since now: the witness, a window the settings give an
    // opacity, is made opaque by its application and set again, twice, so
    // that a whole pass began after the call. Taking the flag off drops the
    // opacity with it, and the monitor sets the opacity only once it has
    // read its flag back: waiting for the flag alone, the next strip could
    // fall between the two, and the witness would count as a window that
    // keeps its style.
    static void WaitForPasses(TargetWindow& witness)
    {
        for (int pass = 0; pass < 2; ++pass) {
            witness.SetExStyle(witness.ExStyle() & ~static_cast<DWORD>(WS_EX_LAYERED));
            ASSERT_TRUE(WaitUntil([&] { return witness.Opacity() >= 0; }, 5000));
        }
    }

    // The note that the last key shows, once it shows this text.
    bool NoteSays(const std::string& text, DWORD timeoutMs = 3000) const
    {
        return WaitUntil([&] {
            const HWND note = process_->FindWindowOfClass("OpaluneFeedbackNote");
            return note && IsWindowVisible(note) && AskedText(note) == text;
        }, timeoutMs);
    }

    // The last note has gone by itself, so that the next one, whatever it
    // says, is seen as new. (Hiding another process's note from here would be
    // quicker, but under Wine a key pressed after that stops the console's
    // output in a terminal for the rest of the run.)
    void WaitForNoteToGo() const
    {
        ASSERT_TRUE(WaitUntil([&] {
            const HWND note = process_->FindWindowOfClass("OpaluneFeedbackNote");
            return !note || !IsWindowVisible(note);
        }, 10000));
    }

    // Closes the monitor window as its close button does; the program ends with 0
    // (after up to some two and a half seconds for a window that does not answer).
    void CloseAndExpectExitZero()
    {
        PostMessageA(form_, WM_CLOSE, 0, 0);
        ASSERT_TRUE(process_->WaitForExit(10000));
        EXPECT_EQ(process_->ExitCode(), 0u);
    }

    ScratchDirectory scratch_;
    std::unique_ptr<OpaluneProcess> process_;
    HWND form_ = nullptr;
};

