// The windows at the screen's resolution: every position and size of the
// design scaled, and exactly the design's at 96 dots per inch; no control
// over another; the captions whole. scripts/test runs this suite again in
// prefixes at 144 and 192 dots per inch.
#include "tests/common/desktop.h"
#include "tests/common/harness.h"
#include "target_window.h"

#include "finder/finder_design.h"
#include "monitor/monitor_design.h"
#include "panel/outline_frame.h"
#include "panel/panel_design.h"
#include "panel/window_panel.h"
#include "vcl/application.h"
#include "runtime/com_pointer.h"
#include "vcl/dpi.h"
#include "vcl/dpi_awareness.h"
#include "vcl/form.h"
#include "vcl/gdi.h"
#include "runtime/wide_text.h"

#include <gtest/gtest.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class Dpi : public testing::Test {
protected:
    void SetUp() override
    {
        // Aware of the resolution, so that what it reads back is in the
        // screen's own pixels.
        SetProcessDPIAware();
        const HDC screen = GetDC(nullptr);
        dpi_ = static_cast<unsigned>(GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
    }

    void StartAndWait(const char* arguments, const char* className)
    {
        process_ = std::make_unique<OpaluneProcess>(OpaluneCommandLine(arguments), scratch_.Path());
        ASSERT_TRUE(process_->Started());
        form_ = process_->WaitForWindow(className);
        ASSERT_NE(form_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form_) != 0; }, 5000));
    }

    // Design pixels at this resolution, to the nearest pixel (half up).
    int Scaled(int value) const { return (value * static_cast<int>(dpi_) + 48) / 96; }

    RECT ExpectDesignClient(const FormDesign& design) const
    {
        RECT client{};
        GetClientRect(form_, &client);
        EXPECT_EQ(client.right, Scaled(design.clientWidth));
        EXPECT_EQ(client.bottom, Scaled(design.clientHeight));
        return client;
    }

    // A child's rectangle in its form's client area.
    RECT ChildRect(HWND child) const
    {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, form_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    HWND Child(const char* className, const char* text) const { return FindWindowExA(form_, nullptr, className, text); }

    void ExpectDesignRect(HWND child, const ControlArgs& design, bool sizedToText = false) const
    {
        ASSERT_NE(child, nullptr) << design.name;
        const RECT r = ChildRect(child);
        EXPECT_EQ(r.left, Scaled(design.left)) << design.name;
        EXPECT_EQ(r.top, Scaled(design.top)) << design.name;
        if (sizedToText) return;
        EXPECT_EQ(r.right - r.left, Scaled(design.width)) << design.name;
        EXPECT_EQ(r.bottom - r.top, Scaled(design.height)) << design.name;
    }

    // Every control whole inside the client area, and none over another.
    void ExpectInsideAndApart(const std::vector<std::pair<HWND, const ControlArgs*>>& controls, const RECT& client) const
    {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const RECT a = ChildRect(controls[i].first);
            EXPECT_LE(a.right, client.right) << controls[i].second->name;
            EXPECT_LE(a.bottom, client.bottom) << controls[i].second->name;
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(a, ChildRect(controls[j].first)))
                    << controls[i].second->name << " and " << controls[j].second->name << " at " << dpi_;
        }
    }

    // The caption's text in the system's caption font, beside the icon and
    // the caption buttons, fits in the window's width.
    void ExpectCaptionFits(const char* caption) const
    {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        const HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
        const HDC screen = GetDC(nullptr);
        const HGDIOBJ old = SelectObject(screen, font);
        SIZE text{};
        GetTextExtentPoint32A(screen, caption, lstrlenA(caption), &text);
        SelectObject(screen, old);
        ReleaseDC(nullptr, screen);
        DeleteObject(font);
        RECT window{};
        GetWindowRect(form_, &window);
        const int buttons = 3 * metrics.iCaptionWidth;
        const int icon = GetSystemMetrics(SM_CXSMICON) + 2 * GetSystemMetrics(SM_CXFRAME);
        EXPECT_LE(text.cx + buttons + icon, window.right - window.left) << caption << " at " << dpi_;
    }

    unsigned dpi_ = 96;
    ScratchDirectory scratch_;
    std::unique_ptr<OpaluneProcess> process_;
    HWND form_ = nullptr;
};

// Whether the window's region (its shape) holds the point of its own.
bool PtInRegionOf(HWND window, int x, int y)
{
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool in = GetWindowRgn(window, region) != ERROR && PtInRegion(region, x, y);
    DeleteObject(region);
    return in;
}

// A form that opens on a monitor at twice the system's resolution (the seam
// says so: no monitor of another resolution can be had here) is laid out
// for that monitor from its first moment, its centre kept.
class OpenedAtTwice : public TForm {
public:
    explicit OpenedAtTwice(FormHost& host) : TForm(host, kDesign) {}
    static constexpr FormDesign kDesign{"OpaluneOpenedAtTwice", "Opened at twice", 240, 120};

protected:
    unsigned OpenedDpi() const override { return 2 * SystemDpi(); }
};

TEST_F(Dpi, AFormOpenedOnAMonitorOfAnotherResolutionIsLaidOutForIt)
{
    RECT client{};
    RECT window{};
    DWORD style = 0;
    DWORD exStyle = 0;
    {
        TApplication application;
        OpenedAtTwice* form = nullptr;
        application.CreateForm(form);
        ASSERT_NE(form, nullptr);
        GetClientRect(form->Handle(), &client);
        GetWindowRect(form->Handle(), &window);
        style = static_cast<DWORD>(GetWindowLongA(form->Handle(), GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLongA(form->Handle(), GWL_EXSTYLE));
    }
    MSG left;
    while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) {} // the quit its end posted here
    const unsigned twice = 2 * SystemDpi();
    EXPECT_EQ(client.right, ScaledForDpi(240, twice));
    // The frame is the platform's for that resolution; Wine draws the
    // caption at the system's whatever it is asked, so the client's height
    // is measured against the frame the platform gives.
    RECT frame{0, 0, ScaledForDpi(240, twice), ScaledForDpi(120, twice)};
    AdjustWindowRectForDpi(frame, style, exStyle, twice);
    EXPECT_EQ(window.bottom - window.top, frame.bottom - frame.top);
    const int centreX = (window.left + window.right) / 2;
    EXPECT_LE(std::abs(centreX - GetSystemMetrics(SM_CXSCREEN) / 2), 2) << "its centre moved";
}

TEST_F(Dpi, TheFinderIsItsDesignAtTheScreensResolution)
{
    using namespace finder_design;
    StartAndWait("find", "TFinder");
    const RECT client = ExpectDesignClient(kForm);
    const std::vector<std::pair<HWND, const ControlArgs*>> controls{
        {Child("Static", kLabel1.text), &kLabel1},  {Child("Static", kLabel3.text), &kLabel3},
        {Child("Static", kLabel4.text), &kLabel4},  {Child("TStringGrid", nullptr), &kStringGrid1.control},
        {Child("Button", kButton1.text), &kButton1}, {Child("Button", kButton3.text), &kButton3},
        {Child("Edit", nullptr), &kEdit1}};
    for (const auto& [hwnd, design] : controls)
        ExpectDesignRect(hwnd, *design, std::string(design->name).rfind("Label", 0) == 0);
    ExpectInsideAndApart(controls, client);
    ExpectCaptionFits(kForm.caption);
    Screenshot("finder-" + std::to_string(dpi_) + "dpi", form_);
    PostMessageA(form_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(process_->WaitForExit(5000));
}

TEST_F(Dpi, TheMonitorAndItsBannerAreTheirDesignAtTheScreensResolution)
{
    using namespace monitor_design;
    StartAndWait("monitor", "TOpaluneMonitor");
    const RECT client = ExpectDesignClient(kForm);
    const HWND banner = Child("Static", nullptr);
    ASSERT_NE(banner, nullptr);
    const RECT r = ChildRect(banner);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, Scaled(300)); // the picture at the resolution: it fills the width
    EXPECT_GE(r.bottom, client.bottom);
    ExpectCaptionFits(kForm.caption);
    Screenshot("monitor-" + std::to_string(dpi_) + "dpi", form_);
    PostMessageA(form_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(process_->WaitForExit(5000));
}

// The text grows with the resolution in proportion: every label is as tall
// as its design, scaled. A raster face that has no size for the resolution
// would leave the text at its largest size below.
TEST_F(Dpi, TheFinderTextFollowsTheResolution)
{
    using namespace finder_design;
    StartAndWait("find", "TFinder");
    for (const ControlArgs* label : {&kLabel1, &kLabel3, &kLabel4}) {
        const RECT r = ChildRect(Child("Static", label->text));
        EXPECT_NEAR(r.bottom - r.top, label->height * static_cast<double>(dpi_) / kDesignDpi, 1.5)
            << label->name << " at " << dpi_;
        EXPECT_NEAR(r.right - r.left, label->width * static_cast<double>(dpi_) / kDesignDpi, label->width * dpi_ / 960.0 + 2)
            << label->name << " at " << dpi_;
    }
    PostMessageA(form_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(process_->WaitForExit(5000));
}

// The screen's pixels in the rectangle, top row first, 4 bytes each (blue,
// green, red, unused).
std::vector<std::uint8_t> ScreenPixels(const RECT& at)
{
    const int width = at.right - at.left;
    const int height = at.bottom - at.top;
    WindowDc screen(nullptr);
    const HDC copy = CreateCompatibleDC(screen.Dc());
    const GdiObject<HBITMAP> bits(CreateCompatibleBitmap(screen.Dc(), width, height));
    {
        SelectScope select(copy, bits.Get());
        BitBlt(copy, 0, 0, width, height, screen.Dc(), at.left, at.top, SRCCOPY);
    }
    DeleteDC(copy);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    GetDIBits(screen.Dc(), bits.Get(), 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

// A picture of the program's, decoded and scaled to width by height by the
// system's imaging codecs on their own (not through the program's image),
// and laid over the backdrop's gradient, as rows of blue, green, red and
// the picture's own strength there (0 where only the backdrop shows); or
// the step that failed and its result.
struct Decoded {
    std::vector<std::uint8_t> pixels;
    std::string failure;
};

Decoded SystemPicture(HMODULE exe, const wchar_t* resource, int width, int height, const Backdrop& backdrop)
{
    const HRSRC found = FindResourceW(exe, resource, MAKEINTRESOURCEW(10)); // RT_RCDATA
    auto* bytes = static_cast<BYTE*>(LockResource(LoadResource(exe, found)));
    Decoded picture;
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        ComPointer<IWICImagingFactory> factory;
        ComPointer<IWICStream> stream;
        ComPointer<IWICBitmapDecoder> decoder;
        ComPointer<IWICBitmapFrameDecode> frame;
        ComPointer<IWICBitmapScaler> scaler;
        ComPointer<IWICFormatConverter> converter;
        const auto step = [&](const char* name, HRESULT result) {
            if (FAILED(result) && picture.failure.empty()) {
                char text[96];
                std::snprintf(text, sizeof text, "%s gave 0x%08lx (COM: 0x%08lx)", name,
                              static_cast<unsigned long>(result), static_cast<unsigned long>(com));
                picture.failure = text;
            }
            return SUCCEEDED(result);
        };
        step("the resource", bytes ? S_OK : E_FAIL) &&
            step("CoCreateInstance", CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                      __uuidof(IWICImagingFactory),
                                                      reinterpret_cast<void**>(factory.Out()))) &&
            step("CreateStream", factory->CreateStream(stream.Out())) &&
            step("InitializeFromMemory", stream->InitializeFromMemory(bytes, SizeofResource(exe, found))) &&
            step("CreateDecoderFromStream", factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                                           WICDecodeMetadataCacheOnDemand,
                                                                           decoder.Out())) &&
            step("GetFrame", decoder->GetFrame(0, frame.Out())) &&
            step("CreateBitmapScaler", factory->CreateBitmapScaler(scaler.Out())) &&
            step("the scaler", scaler->Initialize(frame.Get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                                  WICBitmapInterpolationModeFant)) &&
            step("CreateFormatConverter", factory->CreateFormatConverter(converter.Out())) &&
            step("the converter", converter->Initialize(scaler.Get(), GUID_WICPixelFormat32bppBGRA,
                                                        WICBitmapDitherTypeNone, nullptr, 0,
                                                        WICBitmapPaletteTypeCustom)) &&
            step("CopyPixels", converter->CopyPixels(nullptr, static_cast<UINT>(width) * 4,
                                                     static_cast<UINT>(picture.pixels.size()),
                                                     picture.pixels.data()));
    }
    if (SUCCEEDED(com)) CoUninitialize();
    if (!picture.failure.empty()) {
        picture.pixels.clear();
        return picture;
    }
    for (int y = 0; y < height; ++y) {
        const double down = height > 1 ? static_cast<double>(y) / (height - 1) : 0;
        const double back[3] = {GetBValue(backdrop.top) + (GetBValue(backdrop.bottom) - GetBValue(backdrop.top)) * down,
                                GetGValue(backdrop.top) + (GetGValue(backdrop.bottom) - GetGValue(backdrop.top)) * down,
                                GetRValue(backdrop.top) + (GetRValue(backdrop.bottom) - GetRValue(backdrop.top)) * down};
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            const double strength = pixel[3] / 255.0;
            for (int colour = 0; colour < 3; ++colour)
                pixel[colour] = static_cast<std::uint8_t>(pixel[colour] * strength + back[colour] * (1 - strength) + 0.5);
        }
    }
    return picture;
}

// The banner's pixels on the screen against a picture of the program's
// at the design picture's size at this resolution, 300 by 100 design
// pixels (the banner shows its top left part): the mean difference of each
// colour, 0 to 255, over the pixels where `inked` says `ink`.
double MeanDifference(HWND banner, const std::vector<std::uint8_t>& picture, unsigned dpi,
                      const std::vector<bool>& inked, bool ink)
{
    // The part of the banner its form's client area shows.
    RECT at{};
    GetWindowRect(banner, &at);
    RECT form{};
    GetClientRect(GetParent(banner), &form);
    MapWindowPoints(GetParent(banner), nullptr, reinterpret_cast<POINT*>(&form), 2);
    IntersectRect(&at, &at, &form);
    const int width = std::min<int>(at.right - at.left, 300 * dpi / 96);
    const int height = std::min<int>(at.bottom - at.top, 100 * dpi / 96);
    const std::vector<std::uint8_t> screen = ScreenPixels({at.left, at.top, at.left + width, at.top + height});
    const int pictureWidth = 300 * static_cast<int>(dpi) / 96;
    double sum = 0;
    std::size_t counted = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * pictureWidth + x;
            if (inked[pixel] != ink) continue;
            ++counted;
            for (int colour = 0; colour < 3; ++colour)
                sum += std::abs(screen[(static_cast<std::size_t>(y) * width + x) * 4 + colour] - picture[pixel * 4 + colour]);
        }
    return counted ? sum / (static_cast<double>(counted) * 3) : 255;
}

// At the design's resolution the banner is its picture as it is; above it,
// drawn down from the picture made at twice the size, which is sharper than
// the design's drawn up. Around the words the sky's gradient shows.
TEST_F(Dpi, TheBannerIsDrawnFromThePictureMadeForTheResolution)
{
    StartAndWait("monitor", "TOpaluneMonitor");
    const HWND banner = Child("Static", nullptr);
    ASSERT_NE(banner, nullptr);
    const std::wstring path = Widen(OpalunePath());
    const HMODULE exe = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    // The pictures as the system's own decoder draws them, once.
    const int width = 300 * static_cast<int>(dpi_) / 96;
    const int height = 100 * static_cast<int>(dpi_) / 96;
    const Backdrop& backdrop = monitor_design::kImage1.backdrop;
    const Decoded designPicture = SystemPicture(exe, L"BANNER", width, height, backdrop);
    const Decoded largePicture = SystemPicture(exe, L"BANNER_2X", width, height, backdrop);
    ASSERT_EQ(designPicture.failure + largePicture.failure, "") << "the system's decoder could not read the pictures";
    const std::vector<std::uint8_t>& design = designPicture.pixels;
    const std::vector<std::uint8_t>& large = largePicture.pixels;
    // The pixels either picture puts ink on.
    std::vector<bool> inked(static_cast<std::size_t>(width) * height);
    for (std::size_t at = 0; at < inked.size(); ++at) inked[at] = design[at * 4 + 3] != 0 || large[at * 4 + 3] != 0;
    // Until the screen shows the banner drawn from one of the pictures, its
    // words over the sky.
    double fromDesign = 255;
    double fromLarge = 255;
    double sky = 255;
    WaitUntil([&] {
        fromDesign = MeanDifference(banner, design, dpi_, inked, true);
        fromLarge = MeanDifference(banner, large, dpi_, inked, true);
        sky = MeanDifference(banner, design, dpi_, inked, false);
        return std::min(fromDesign, fromLarge) < 12.0 && sky < 2.0;
    }, 5000);
    // The picture it is drawn from is far nearer than the other one; what
    // is left is the smoothing of the two drawings.
    const double chosen = dpi_ == kDesignDpi ? fromDesign : fromLarge;
    const double other = dpi_ == kDesignDpi ? fromLarge : fromDesign;
    EXPECT_LT(chosen, 12.0) << "at " << dpi_;
    EXPECT_LT(sky, 2.0) << "at " << dpi_;
    EXPECT_LT(chosen * 1.5, other) << "at " << dpi_ << ": " << chosen << " against " << other;
    FreeLibrary(exe);
    PostMessageA(form_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(process_->WaitForExit(5000));
}

// The rows of the note's picture that hold ink (a pixel far from the
// note's background), top to bottom: the height its text is drawn at.
int InkHeight(HWND note)
{
    RECT at{};
    GetWindowRect(note, &at);
    const int width = at.right - at.left;
    const int height = at.bottom - at.top;
    const std::vector<std::uint8_t> pixels = ScreenPixels(at);
    const COLORREF background = GetSysColor(COLOR_INFOBK);
    int first = -1, last = -1;
    // Inside the border: one pixel at each edge.
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            const std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            const int distance = std::abs(p[2] - GetRValue(background)) + std::abs(p[1] - GetGValue(background)) +
                                 std::abs(p[0] - GetBValue(background));
            if (distance > 200) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return first < 0 ? 0 : last - first + 1;
}

// The hotkeys' note at the screen's resolution: its text as tall as its
// font of 16 pixels at 96 dots per inch scaled, its box around it, and the
// number monitor.ini uses beside the percent.
TEST_F(Dpi, TheNoteIsDrawnAtTheScreensResolution)
{
    TargetWindow target("Dpi Note Target");
    WriteBytes(scratch_.File("monitor.ini"), "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\n");
    StartAndWait("monitor", "TOpaluneMonitor");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(form_); }, 6000));
    FocusForKeys(target.Handle());
    PressKey("ctrl+alt+Down");
    HWND note = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (note = process_->FindWindowOfClass("OpaluneFeedbackNote")) && IsWindowVisible(note); },
                          3000));
    EXPECT_EQ(AskedText(note), "239 (94 %)");
    Sleep(200); // painted: the note draws on its first paint, which comes after its showing
    Screenshot("note-" + std::to_string(dpi_) + "dpi", note);
    // The parentheses stand the font's whole height: 16 pixels at 96 dots
    // per inch, 24 at 144, 32 at 192.
    EXPECT_NEAR(InkHeight(note), Scaled(16), 1) << "the text is not drawn at the resolution's height, at " << dpi_;
    RECT box{};
    GetWindowRect(note, &box);
    EXPECT_LE(box.bottom - box.top, Scaled(32)) << dpi_;
    PostMessageA(form_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(process_->WaitForExit(5000));
}

// The monitor's menu at the screen's resolution: its items in the menu
// font of the resolution, each row as tall as that font asks.
TEST_F(Dpi, TheMonitorsMenuIsDrawnAtTheScreensResolution)
{
    StartAndWait("monitor", "TOpaluneMonitor");
    POINT client{0, 0};
    ClientToScreen(form_, &client);
    FocusForKeys(form_);
    ClickAt({client.x + Scaled(40), client.y + Scaled(40)}, MouseButton::Right);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = FindWindowA("#32768", nullptr)) && IsWindowVisible(menu); }, 3000));
    Sleep(200); // painted
    Screenshot("monitor-menu-" + std::to_string(dpi_) + "dpi", menu);
    RECT box{};
    GetWindowRect(menu, &box);
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // Six items and a separator, each at least the menu font's height.
    EXPECT_GE(box.bottom - box.top, 6 * std::abs(metrics.lfMenuFont.lfHeight)) << dpi_;
    PressKey("Escape");
    PostMessageA(form_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(process_->WaitForExit(5000));
}

// A window's panel, and the pick's frame round its window, at the screen's
// resolution: the design scaled, no control over another, the frame as
// wide as its design.
TEST_F(Dpi, AWindowsPanelAndThePicksFrameAreTheirDesignAtTheScreensResolution)
{
    using namespace panel_design;
    TargetWindow target("Dpi Panel Target", "DpiPanelTargetClass");
    TApplication application;
    const PanelActions actions{
        .opacity = [](HWND, std::uint8_t) {},
        .command = [](HWND, PanelCommand) {},
        .look = [](HWND) { return PanelLook{179, true, false}; },
        .closed = [](HWND) {},
    };
    WindowPanel panel(application, target.Handle(), actions);
    panel.Build();
    panel.Open();
    form_ = panel.Handle();
    const RECT client = ExpectDesignClient(kForm);
    const std::vector<std::pair<HWND, const ControlArgs*>> controls{
        {panel.TitleLine.Handle(), &kTitleLine},     {panel.ProgramLine.Handle(), &kProgramLine},
        {panel.ClassLine.Handle(), &kClassLine},     {panel.OpacityLabel.Handle(), &kOpacityLabel},
        {panel.Opacity.Handle(), &kOpacity.control}, {panel.Percent.Handle(), &kPercent},
        {panel.ClickThrough.Handle(), &kClickThrough}, {panel.OnTop.Handle(), &kOnTop},
        {panel.NormalButton.Handle(), &kNormal},     {panel.RememberButton.Handle(), &kRemember},
        {panel.ForgetButton.Handle(), &kForget},     {panel.CloseButton.Handle(), &kClose},
        {panel.Note.Handle(), &kNote}};
    for (const auto& [hwnd, design] : controls)
        ExpectDesignRect(hwnd, *design, design == &kOpacityLabel || design == &kPercent);
    ExpectInsideAndApart(controls, client);
    EXPECT_EQ(WindowText(panel.Percent.Handle()), "70 %");
    EXPECT_TRUE(panel.ClickThrough.Checked());
    OutlineFrame frame;
    RECT round{};
    GetWindowRect(target.Handle(), &round);
    frame.Around(round, dpi_);
    RECT framed{};
    GetWindowRect(frame.Handle(), &framed);
    EXPECT_TRUE(EqualRect(&framed, &round));
    // The frame's inside lets the window show: a point inside the frame's
    // width is the frame's, one past it is not.
    EXPECT_TRUE(PtInRegionOf(frame.Handle(), Scaled(3) - 1, Scaled(3) - 1));
    EXPECT_FALSE(PtInRegionOf(frame.Handle(), Scaled(3), Scaled(3)));
    RedrawWindow(panel.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(frame.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // What is drawn reaches the screen once the thread takes its messages.
    MSG pending;
    while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
    Screenshot("panel-" + std::to_string(dpi_) + "dpi", panel.Handle());
}

} // namespace
