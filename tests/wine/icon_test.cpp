// The program's icon as the system reads it from opalune.exe, at each size
// it holds: the moon drawn in its middle, the corners see-through.
#include "tests/common/harness.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

class ProgramIcon : public testing::TestWithParam<int> {};

TEST_P(ProgramIcon, IsTheMoonOnNothingAtItsOwnSize)
{
    const int size = GetParam();
    const std::string exe = BinDirectory() + "\\opalune.exe";
    const HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << exe;
    const auto icon = static_cast<HICON>(LoadImageA(module, "MAINICON", IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    // Drawn over magenta, which the drawing never uses.
    BITMAPINFO bits{};
    bits.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    const HBITMAP canvas = CreateDIBSection(nullptr, &bits, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ASSERT_NE(canvas, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ before = SelectObject(dc, canvas);
    const HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    const RECT all{0, 0, size, size};
    FillRect(dc, &all, magenta);
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL));
    GdiFlush();
    const COLORREF middle = GetPixel(dc, size / 2, size / 2);
    const COLORREF corner = GetPixel(dc, 0, 0);
    SelectObject(dc, before);
    DeleteDC(dc);
    DeleteObject(canvas);
    DeleteObject(magenta);
    DestroyIcon(icon);
    FreeLibrary(module);

    // The moon's milky face: bright green and blue, no magenta.
    EXPECT_GT(GetGValue(middle), 150) << std::hex << middle;
    EXPECT_GT(GetBValue(middle), 150) << std::hex << middle;
    EXPECT_EQ(corner, RGB(255, 0, 255)) << std::hex << corner;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramIcon, testing::Values(16, 20, 24, 32, 40, 48, 64, 256));

} // namespace
