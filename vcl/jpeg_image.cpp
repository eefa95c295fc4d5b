#include "jpeg_image.h"

#include "runtime/com_pointer.h"
#include "runtime/com_scope.h"
#include "runtime/wide_text.h"

#include <wincodec.h>

namespace {

// The imaging component's factory of Windows 7, which later systems keep.
// It and the pixel format are named here, so that no library of every id of
// the system is linked for two.
constexpr CLSID kImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
// Blue first, with the strength of each pixel multiplied in.
constexpr GUID kPremultipliedBlueFirst32 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x10}};

// A top-down DIB of 32-bit pixels, blue first, as the converter gives them.
HBITMAP CreateTopDownDib(int width, int height, void** bits)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Lays premultiplied pixels over the backdrop's gradient, which shows in
// the measure each pixel lets through; every pixel is opaque after it.
void LayOver(const Backdrop& backdrop, BYTE* pixels, UINT width, UINT height)
{
    const int lastRow = height > 1 ? static_cast<int>(height) - 1 : 1;
    for (UINT y = 0; y < height; ++y) {
        const auto along = [&](int top, int bottom) { return top + (bottom - top) * static_cast<int>(y) / lastRow; };
        const int back[3] = {along(GetBValue(backdrop.top), GetBValue(backdrop.bottom)),
                             along(GetGValue(backdrop.top), GetGValue(backdrop.bottom)),
                             along(GetRValue(backdrop.top), GetRValue(backdrop.bottom))};
        for (BYTE *pixel = pixels + std::size_t{y} * width * 4, *end = pixel + std::size_t{width} * 4; pixel != end;
             pixel += 4) {
            const int through = 255 - pixel[3];
            for (int colour = 0; colour < 3; ++colour)
                pixel[colour] = static_cast<BYTE>(pixel[colour] + (back[colour] * through + 127) / 255);
            pixel[3] = 255;
        }
    }
}

// Decodes into a new bitmap; empty on any error. The imaging component is
// the system's own: the program carries no decoder of its own, and the
// component's library is loaded by COM for the call only.
GdiObject<HBITMAP> Decode(const std::uint8_t* data, std::size_t size, const Backdrop& backdrop)
{
    const ComScope com;
    ComPointer<IWICImagingFactory> factory;
    ComPointer<IWICStream> stream;
    ComPointer<IWICBitmapDecoder> decoder;
    ComPointer<IWICBitmapFrameDecode> frame;
    ComPointer<IWICFormatConverter> converter;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(com.Create(kImagingFactory, factory.Out())) || FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.Out())) ||
        FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.Get(), kPremultipliedBlueFirst32, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 0x4000 || height > 0x4000)
        return {};
    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap(CreateTopDownDib(static_cast<int>(width), static_cast<int>(height), &bits));
    if (!bitmap.Get() || FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4, static_cast<BYTE*>(bits))))
        return {};
    LayOver(backdrop, static_cast<BYTE*>(bits), width, height);
    return bitmap;
}

} // namespace

bool TJPEGImage::LoadFromMemory(const std::uint8_t* data, std::size_t size, const Backdrop& backdrop)
{
    bitmap_ = data && size ? Decode(data, size, backdrop) : GdiObject<HBITMAP>();
    return !Empty();
}

bool TJPEGImage::LoadFromResource(const char* name, const Backdrop& backdrop)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC resource = FindResourceW(module, Widen(name).c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return LoadFromMemory(static_cast<const std::uint8_t*>(data), resource ? SizeofResource(module, resource) : 0,
                          backdrop);
}

GdiObject<HBITMAP> TJPEGImage::Stretched(int width, int height) const
{
    if (Empty()) return {};
    BITMAP source{};
    GetObjectW(bitmap_.Get(), sizeof source, &source);
    const WindowDc screen(nullptr);
    const MemoryDc from(screen.Dc());
    const MemoryDc to(screen.Dc());
    GdiObject<HBITMAP> stretched(CreateCompatibleBitmap(screen.Dc(), width, height));
    const SelectScope fromPicture(from.Dc(), bitmap_.Get());
    const SelectScope toPicture(to.Dc(), stretched.Get());
    SetStretchBltMode(to.Dc(), HALFTONE);
    SetBrushOrgEx(to.Dc(), 0, 0, nullptr);
    StretchBlt(to.Dc(), 0, 0, width, height, from.Dc(), 0, 0, source.bmWidth, source.bmHeight, SRCCOPY);
    return stretched;
}
