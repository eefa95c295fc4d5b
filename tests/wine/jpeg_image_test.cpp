// The banner's decoding over real JPEG data: the program's own banner, and
// data that is not a picture, which must leave an empty image.
#include "tests/common/desktop.h"
#include "tests/common/harness.h"

#include "vcl/jpeg_image.h"

#include <gtest/gtest.h>

namespace {

std::string Banner() { return ReadBytes(BinDirectory() + "\\..\\..\\..\\res\\banner.jpg"); }

const std::uint8_t* Bytes(const std::string& data) { return reinterpret_cast<const std::uint8_t*>(data.data()); }

TEST(TJPEGImage, DecodesTheBannerToA300By100Bitmap)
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
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ before = SelectObject(dc, image.Bitmap());
    const COLORREF top = GetPixel(dc, 0, 0);
    const COLORREF bottom = GetPixel(dc, 0, 99);
    SelectObject(dc, before);
    DeleteDC(dc);
    EXPECT_GT(GetBValue(top), 240);
    EXPECT_GT(GetRValue(top), 230);
    EXPECT_GE(GetBValue(top), GetRValue(top));
    EXPECT_LT(GetRValue(bottom), 210);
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
