// Pictures decoded by the system's imaging component: a JPEG (the banner as
// it was once drawn whole), the banner's words as PNG over a backdrop, and
// data that is not a picture, which must leave an empty image.
#include "tests/common/desktop.h"
#include "tests/common/harness.h"

#include "vcl/gdi.h"
#include "vcl/jpeg_image.h"

#include <gtest/gtest.h>

namespace {

std::string Banner() { return ReadBytes(BinDirectory() + "\\..\\..\\..\\tests\\wine\\pictures\\banner.jpg"); }
std::string BannerWords() { return ReadBytes(BinDirectory() + "\\..\\..\\..\\res\\banner.png"); }

const std::uint8_t* Bytes(const std::string& data) { return reinterpret_cast<const std::uint8_t*>(data.data()); }

// The bitmap's pixels as it is drawn, row by row from the top.
class Pixels {
public:
    explicit Pixels(HBITMAP bitmap) : selected_(dc_.Dc(), bitmap) {}
    COLORREF At(int x, int y) const { return GetPixel(dc_.Dc(), x, y); }

private:
    MemoryDc dc_{nullptr};
    SelectScope selected_;
};

TEST(TJPEGImage, DecodesAJpegToA300By100Bitmap)
{
    const std::string banner = Banner();
    ASSERT_FALSE(banner.empty());
    TJPEGImage image;
    ASSERT_TRUE(image.LoadFromMemory(Bytes(banner), banner.size()));
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectA(image.Bitmap(), sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, 300);
    EXPECT_EQ(dib.dsBm.bmHeight, 100);
    // The top left corner, as the bitmap is drawn, is pale sky: near white,
    // with more blue than red; the bottom left is a deeper blue.
    const Pixels pixels(image.Bitmap());
    const COLORREF top = pixels.At(0, 0);
    const COLORREF bottom = pixels.At(0, 99);
    EXPECT_GT(GetBValue(top), 240);
    EXPECT_GT(GetRValue(top), 230);
    EXPECT_GE(GetBValue(top), GetRValue(top));
    EXPECT_LT(GetRValue(bottom), 210);
}

// Where the picture is empty the backdrop's gradient shows, row by row from
// its top colour to its bottom one; the ink covers it wholly where it is at
// full strength, and blends with it at its edges.
TEST(TJPEGImage, APicturesSeeThroughPartsShowItsBackdrop)
{
    const std::string words = BannerWords();
    ASSERT_FALSE(words.empty());
    struct Case {
        Backdrop backdrop;
        COLORREF middleRow; // the backdrop at row 50 of 100
    };
    const Case cases[] = {
        {{.top = RGB(10, 20, 30), .bottom = RGB(208, 119, 228)}, RGB(110, 70, 130)},
        {{.top = RGB(250, 250, 250), .bottom = RGB(250, 250, 250)}, RGB(250, 250, 250)},
        {{.top = RGB(200, 0, 255), .bottom = RGB(2, 99, 57)}, RGB(100, 50, 155)},
    };
    std::vector<COLORREF> inks;
    for (const Case& each : cases) {
        TJPEGImage image;
        ASSERT_TRUE(image.LoadFromMemory(Bytes(words), words.size(), each.backdrop));
        const Pixels pixels(image.Bitmap());
        EXPECT_EQ(pixels.At(0, 0), each.backdrop.top);
        EXPECT_EQ(pixels.At(299, 99), each.backdrop.bottom);
        EXPECT_EQ(pixels.At(3, 50), each.middleRow);
        // The ink of the name at full strength (the stem of the "O") is
        // the same over every backdrop; the name's edge is a blend.
        inks.push_back(pixels.At(52, 26));
        const COLORREF edge = pixels.At(48, 26);
        EXPECT_NE(edge, inks.back());
        EXPECT_NE(edge, each.middleRow);
    }
    EXPECT_EQ(inks[0], RGB(0x1d, 0x4f, 0x7a));
    EXPECT_EQ(inks[1], inks[0]);
    EXPECT_EQ(inks[2], inks[0]);
}

TEST(TJPEGImage, DataThatIsNoPictureLeavesTheImageEmpty)
{
    TJPEGImage image;
    const std::string junk(4096, '\x5a');
    EXPECT_FALSE(image.LoadFromMemory(Bytes(junk), junk.size()));
    EXPECT_TRUE(image.Empty());
    EXPECT_FALSE(image.LoadFromMemory(nullptr, 0));
    // A picture loaded before is gone after data that is none.
    const std::string banner = Banner();
    EXPECT_TRUE(image.LoadFromMemory(Bytes(banner), banner.size()));
    EXPECT_FALSE(image.LoadFromMemory(Bytes(junk), junk.size()));
    EXPECT_TRUE(image.Empty());
    // A stream that ends inside its header holds no picture.
    EXPECT_FALSE(image.LoadFromMemory(Bytes(banner), 100));
}

} // namespace
