// The window finder against real windows: searches typed into its edit box
// and started with real clicks on its Search button; the list is read back
// through the grid's window text.
#include "tests/common/desktop.h"
#include "tests/common/harness.h"
#include "target_window.h"

#include "text/unicode.h"
#include "runtime/wide_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Row = std::vector<std::string>;

std::vector<Row> ParseRows(const std::string& text)
{
    std::vector<Row> rows;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Row row;
        std::size_t cell = 0;
        for (std::size_t tab; (tab = line.find('\t', cell)) != std::string::npos; cell = tab + 1)
            row.push_back(line.substr(cell, tab - cell));
        row.push_back(line.substr(cell));
        rows.push_back(row);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return rows;
}

bool HasRow(const std::vector<Row>& rows, const std::string& cls, const std::string& title)
{
    for (const Row& row : rows)
        if (row.size() == 2 && row[0] == cls && row[1] == title) return true;
    return false;
}

struct ChildSearch {
    HWND parent;
    const char* className;
    const char* text;
    HWND found = nullptr;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    char cls[64] = {};
    char text[64] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    GetWindowTextA(hwnd, text, sizeof text);
    if (GetParent(hwnd) == search->parent && lstrcmpiA(cls, search->className) == 0 &&
        (!search->text || lstrcmpA(text, search->text) == 0)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The visible top-level windows from the top, for a failure's message:
// what could have been in the way of a click.
std::string VisibleWindows()
{
    std::string list;
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (!IsWindowVisible(window)) continue;
        char cls[64] = {}, title[64] = {};
        GetClassNameA(window, cls, sizeof cls);
        GetWindowTextA(window, title, sizeof title);
        RECT r{};
        GetWindowRect(window, &r);
        list += std::string(cls) + " '" + title + "' " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "\n";
    }
    return list;
}

POINT Centre(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Narrow(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

class Finder : public testing::Test {
protected:
    void SetUp() override
    {
        process_ = std::make_unique<OpaluneProcess>(OpaluneCommandLine("find"));
        form_ = process_->WaitForWindow("TFinder");
        ASSERT_NE(form_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form_) != 0; }));
        edit_ = Child("Edit");
        search_ = Child("Button", "Search");
        close_ = Child("Button", "Close");
        grid_ = Child("TStringGrid");
        ASSERT_TRUE(edit_ && search_ && close_ && grid_);
        // Keys go where the X server's focus is: on the finder, before any is
        // typed, once the finder has taken the focus in.
        FocusForKeys(form_);
        ASSERT_TRUE(WaitUntil([&] { return FocusOfFinder() != nullptr; }, 5000));
    }

    // Input from the X server reaches the finder a little later than the
    // tool that sent it ends; the pointer is over the finder.
    void Settle() const { WaitForInputHandled(form_); }

    // The window of the finder's thread that has the keyboard focus.
    HWND FocusOfFinder() const
    {
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(GetWindowThreadProcessId(form_, nullptr), &gui);
        return gui.hwndFocus;
    }

    HWND Child(const char* className, const char* text = nullptr) const
    {
        ChildSearch search{form_, className, text};
        EnumChildWindows(form_, FindChild, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    std::string GridText() const
    {
        DWORD_PTR length = 0;
        SendMessageTimeoutW(grid_, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10000, &length);
        std::wstring text(length + 1, L'\0');
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(grid_, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                            10000, &copied);
        text.resize(copied);
        return Narrow(text);
    }
    std::vector<Row> Rows() const { return ParseRows(GridText()); }

    // Puts the search text into the edit box and clicks Search.
    std::vector<Row> Search(const std::string& text)
    {
        SendMessageA(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // In front first, as the user has it when clicking: a window the
        // test opened since took the front, and under Wine a click that
        // activates the finder while another thread holds thousands of
        // windows was lost one run in four.
        FocusForKeys(form_);
        ClickAt(Centre(search_), MouseButton::Left);
        Settle();
        return Rows();
    }

    std::unique_ptr<OpaluneProcess> process_;
    HWND form_ = nullptr;
    HWND edit_ = nullptr;
    HWND search_ = nullptr;
    HWND close_ = nullptr;
    HWND grid_ = nullptr;
};

const std::vector<Row> kNothingFound{{"", ""}};

TEST_F(Finder, ASearchMatchesClassOrTitleIgnoringCase)
{
    TargetWindow byClass("Some Editor", "Notepad");
    TargetWindow byTitle("readme - NOTEPAD", "TextViewer");
    TargetWindow neither("Unrelated", "OpaluneOther");
    const std::vector<Row> rows = Search("notepad");
    EXPECT_TRUE(HasRow(rows, "Notepad", "Some Editor"));
    EXPECT_TRUE(HasRow(rows, "TextViewer", "readme - NOTEPAD"));
    EXPECT_FALSE(HasRow(rows, "OpaluneOther", "Unrelated"));
    Screenshot("finder");
}

// Titles and classes outside the code page are listed whole, found in any
// case as the window manager finds names, and copied as they are.
TEST_F(Finder, TitlesAndClassesOfAnyScriptAreListedSearchedInAnyCaseAndCopied)
{
    TargetWindow cyrillic("Привет мир", "Класс_窓");
    TargetWindow greek("Ελληνικά", "OpaluneGreek");
    TargetWindow emoji("Chat 😀 (3)", "OpaluneChat");
    EXPECT_EQ(Search("ПРИВЕТ"), (std::vector<Row>{{"Класс_窓", "Привет мир"}})) << VisibleWindows();
    Screenshot("finder-scripts", form_);
    EXPECT_EQ(Search("класс_窓"), (std::vector<Row>{{"Класс_窓", "Привет мир"}}));
    EXPECT_EQ(Search("ΕΛΛΗΝΙΚΆ"), (std::vector<Row>{{"OpaluneGreek", "Ελληνικά"}}));
    EXPECT_EQ(Search("😀"), (std::vector<Row>{{"OpaluneChat", "Chat 😀 (3)"}}));
    ASSERT_EQ(Search("класс"), (std::vector<Row>{{"Класс_窓", "Привет мир"}}));
    RECT grid{};
    GetWindowRect(grid_, &grid);
    ClickAt({grid.left + 40, grid.top + 10}, MouseButton::Left); // the current cell: its editor opens
    Settle();
    PressKey("ctrl+c");
    EXPECT_TRUE(WaitUntil([] { return ClipboardText() == "Класс_窓"; }, 3000)) << ClipboardText();
    PressKey("Tab");
    Settle();
    PressKey("ctrl+c");
    EXPECT_TRUE(WaitUntil([] { return ClipboardText() == "Привет мир"; }, 3000)) << ClipboardText();
}

// The 109 characters of a title count UTF-16 units, and a cut never leaves
// half of a surrogate pair.
TEST_F(Finder, ALongTitleIsCutBetweenCharacters)
{
    std::string title = "OpaluneCut ";
    while (Utf16Length(title) < 108) title += "ж";
    TargetWindow target(title + "😀 tail");
    EXPECT_EQ(Search("opalunecut"), (std::vector<Row>{{"OpaluneTestTarget", title}}));
}

TEST_F(Finder, NoMatchLeavesOneRowWithTwoEmptyCellsAndASecondSearchEmptiesTheGrid)
{
    EXPECT_EQ(Search("no window has this text"), kNothingFound);
    EXPECT_GT(Search("").size(), 3u);
    EXPECT_EQ(Search("no window has this text either"), kNothingFound);
}

TEST_F(Finder, AnEmptySearchListsEveryTopLevelWindowHiddenOnesToo)
{
    TargetWindow hidden({"Hidden Opalune Target", "OpaluneHidden", 0, false});
    const std::vector<Row> rows = Search("");
    EXPECT_TRUE(HasRow(rows, "OpaluneHidden", "Hidden Opalune Target"));
    EXPECT_TRUE(HasRow(rows, "TFinder", "Opalune - Window Finder"));
    EXPECT_TRUE(HasRow(rows, "TApplication", "opalune"));
}

TEST_F(Finder, ALongTitleIsListedAndSearchedCutTo109Characters)
{
    const std::string head(100, 'h');
    const std::string title = head + "ABCDEFGHIJKLMNOP";
    TargetWindow target(title, "OpaluneLongTitle");
    EXPECT_TRUE(HasRow(Search("opalunelongtitle"), "OpaluneLongTitle", title.substr(0, 109)));
    EXPECT_FALSE(HasRow(Search("jklm"), "OpaluneLongTitle", title.substr(0, 109)));
    EXPECT_TRUE(HasRow(Search("ghi"), "OpaluneLongTitle", title.substr(0, 109)));
}

TEST_F(Finder, EnterInTheSearchBoxDoesNotSearch)
{
    TargetWindow target("Entered Window", "OpaluneEntered");
    ClickAt(Centre(edit_), MouseButton::Left);
    Settle();
    TypeInto(edit_, "entered");
    PressKey("Return");
    Settle();
    EXPECT_EQ(Rows(), kNothingFound);
    char text[32] = {};
    SendMessageA(edit_, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "entered");
    EXPECT_TRUE(HasRow(Search("entered"), "OpaluneEntered", "Entered Window"));
}

// Its sizes are checked against the design at every resolution by Dpi.*.
TEST_F(Finder, TheDesignIsAlwaysOnTopWithNoDefaultButton)
{
    char caption[64] = {};
    GetWindowTextA(form_, caption, sizeof caption);
    EXPECT_STREQ(caption, "Opalune - Window Finder");
    EXPECT_TRUE(GetWindowLongA(form_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    for (const HWND button : {search_, close_})
        EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    // Tab order: the grid, Search, Close, the edit box.
    EXPECT_EQ(GetNextDlgTabItem(form_, nullptr, FALSE), grid_);
    EXPECT_EQ(GetNextDlgTabItem(form_, grid_, FALSE), search_);
    EXPECT_EQ(GetNextDlgTabItem(form_, search_, FALSE), close_);
    EXPECT_EQ(GetNextDlgTabItem(form_, close_, FALSE), edit_);
    EXPECT_EQ(FocusOfFinder(), grid_); // from the start
}

TEST_F(Finder, TabMovesBetweenCellsAndACellCanBeCopied)
{
    TargetWindow target("Copied Title", "OpaluneCopied");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    ASSERT_EQ(Search("opalunecopied"), (std::vector<Row>{{"OpaluneCopied", "Copied Title"}}));
    RECT grid{};
    GetWindowRect(grid_, &grid);
    ClickAt({grid.left + 40, grid.top + 10}, MouseButton::Left); // the current cell: its editor opens
    Settle();
    PressKey("ctrl+c");
    EXPECT_TRUE(WaitUntil([] { return ClipboardText() == "OpaluneCopied"; }, 3000)) << ClipboardText();
    PressKey("Tab");
    Settle();
    PressKey("ctrl+c");
    EXPECT_TRUE(WaitUntil([] { return ClipboardText() == "Copied Title"; }, 3000)) << ClipboardText();
    PressKey("shift+Tab");
    Settle();
    PressKey("ctrl+c");
    EXPECT_TRUE(WaitUntil([] { return ClipboardText() == "OpaluneCopied"; }, 3000)) << ClipboardText();
}

// Whether the screen shows a grid line at a point: grid lines are drawn in
// the button-shadow colour.
bool GridLineAt(POINT at)
{
    const HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return pixel == GetSysColor(COLOR_BTNSHADOW);
}

TEST_F(Finder, DraggingAColumnLineSizesTheColumn)
{
    TargetWindow target("Sized Title", "OpaluneSized");
    ASSERT_EQ(Search("opalunesized"), (std::vector<Row>{{"OpaluneSized", "Sized Title"}}));
    RECT grid{};
    GetWindowRect(grid_, &grid);
    const int inside = grid.left + 2; // the grid's sunken border
    const int y = grid.top + 2 + 9;   // within the first row
    EXPECT_TRUE(GridLineAt({inside + 179, y}));
    EXPECT_FALSE(GridLineAt({inside + 100, y}));
    Drag({inside + 179, y}, {inside + 100, y});
    Settle();
    EXPECT_TRUE(GridLineAt({inside + 100, y}));
    EXPECT_FALSE(GridLineAt({inside + 179, y}));
    EXPECT_EQ(Rows(), (std::vector<Row>{{"OpaluneSized", "Sized Title"}})); // sizing changes no cell
}

TEST_F(Finder, AnEditedCellChangesNothingElseAndGoesAtTheNextSearch)
{
    TargetWindow target("Edited Title", "OpaluneEdited");
    ASSERT_EQ(Search("opaluneedited"), (std::vector<Row>{{"OpaluneEdited", "Edited Title"}}));
    RECT grid{};
    GetWindowRect(grid_, &grid);
    ClickAt({grid.left + 40, grid.top + 10}, MouseButton::Left);
    Settle(); // the editor opens with the cell's text selected
    const HWND editor = FindWindowExA(grid_, nullptr, "Edit", nullptr);
    ASSERT_NE(editor, nullptr);
    TypeInto(editor, "changed");
    PressKey("Return");
    Settle();
    EXPECT_EQ(Rows(), (std::vector<Row>{{"changed", "Edited Title"}}));
    char title[32] = {};
    GetWindowTextA(target.Handle(), title, sizeof title);
    EXPECT_STREQ(title, "Edited Title");
    EXPECT_EQ(Search("opaluneedited"), (std::vector<Row>{{"OpaluneEdited", "Edited Title"}}));
}

TEST_F(Finder, CloseEndsTheProgramWithExitCodeZero)
{
    ClickAt(Centre(close_), MouseButton::Left);
    ASSERT_TRUE(process_->WaitForExit(5000));
    EXPECT_EQ(process_->ExitCode(), 0u);
}

TEST_F(Finder, TitlesOfAnyBytesAndThousandsOfWindowsAreListed)
{
    std::string bytes;
    for (int c = 1; c < 256; ++c)
        if (c != '\t' && c != '\r' && c != '\n') bytes += static_cast<char>(c);
    TargetWindow odd(bytes.substr(0, 109), "OpaluneOddBytes");
    WindowCrowd crowd(3000, "Crowd window ");
    const std::vector<Row> rows = Search("crowd window");
    if (rows.size() < 3000) Screenshot("finder-thousands-failed");
    EXPECT_GE(rows.size(), 3000u);
    EXPECT_TRUE(HasRow(rows, "OpaluneCrowd", "Crowd window 2999"));
    EXPECT_TRUE(HasRow(Search("opaluneoddbytes"), "OpaluneOddBytes", bytes.substr(0, 109)));
}

TEST_F(Finder, WindowsVanishingDuringASearchDoNotStopTheFinder)
{
    WindowCrowd churn(500, "Churning window ", true);
    for (int i = 0; i < 5; ++i) {
        const std::vector<Row> rows = Search("churning window");
        for (const Row& row : rows) EXPECT_EQ(row.size(), 2u);
    }
    EXPECT_TRUE(process_->Running());
    TargetWindow after("After The Churn", "OpaluneAfter");
    EXPECT_TRUE(HasRow(Search("opaluneafter"), "OpaluneAfter", "After The Churn"));
}

TEST_F(Finder, AWindowThatStopsAnsweringIsListedAndTheSearchEnds)
{
    TargetWindow hung("Hung Listed Window", "OpaluneHungListed");
    hung.StopAnswering();
    EXPECT_TRUE(HasRow(Search("opalunehunglisted"), "OpaluneHungListed", "Hung Listed Window"));
    EXPECT_TRUE(process_->Running());
}

TEST(FinderMode, TheModeWordIgnoresCase)
{
    OpaluneProcess process(OpaluneCommandLine("FiNd"));
    const HWND form = process.WaitForWindow("TFinder");
    ASSERT_NE(form, nullptr);
    PostMessageA(form, WM_CLOSE, 0, 0);
    ASSERT_TRUE(process.WaitForExit(5000));
    EXPECT_EQ(process.ExitCode(), 0u);
}

} // namespace
