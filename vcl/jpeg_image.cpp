#include "jpeg_image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include "runtime/wide_text.h"

namespace {

// libjpeg reports errors through error_exit, which must not return; it jumps
// back to the decoder below, across nothing but libjpeg's own C frames. The
// manager is the program's own rather than jpeg_std_error's: a picture that
// cannot be decoded is only an empty image, so no message is ever formatted
// (and libjpeg's table of message texts stays out of the program).
struct ErrorManager {
    ErrorManager()
    {
        base.error_exit = [](j_common_ptr info) {
            std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
        };
        base.emit_message = [](j_common_ptr, int) {};
        base.output_message = [](j_common_ptr) {};
        base.format_message = [](j_common_ptr, char* buffer) { buffer[0] = '\0'; };
        base.reset_error_mgr = [](j_common_ptr info) { info->err->msg_code = 0; };
    }

    jpeg_error_mgr base{};
    std::jmp_buf escape;
};

// Owns the decompressor. Its error manager is in place before libjpeg first
// runs, since set-up itself can fail (out of memory) and report through it;
// destroying one whose set-up never ran or failed is safe, as its memory
// manager is then null.
class Decompressor {
public:
    explicit Decompressor(ErrorManager& errors) { info.err = &errors.base; }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    ~Decompressor() { jpeg_destroy_decompress(&info); }

    jpeg_decompress_struct info{};
};

// Rows of a DIB are 4-byte aligned.
constexpr int Stride(int width) { return (width * 3 + 3) & ~3; }

HBITMAP CreateBottomUpDib(int width, int height, std::uint8_t** bits)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    *bits = static_cast<std::uint8_t*>(pixels);
    return bitmap;
}

// Decodes into a new bitmap; null on any error. Only trivially destructible
// objects live between setjmp and the calls that may jump.
HBITMAP Decode(const std::uint8_t* data, std::size_t size)
{
    ErrorManager errors;
    Decompressor decompressor(errors);
    jpeg_decompress_struct& info = decompressor.info;
    // Volatile: it changes after setjmp and is read after the jump back.
    HBITMAP volatile bitmap = nullptr;
    if (setjmp(errors.escape)) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    std::uint8_t* bits = nullptr;
    bitmap = CreateBottomUpDib(width, height, &bits);
    if (!bitmap) return nullptr;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bits + static_cast<std::size_t>(Stride(width)) * (info.output_height - 1 - info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return bitmap;
}

} // namespace

bool TJPEGImage::LoadFromMemory(const std::uint8_t* data, std::size_t size)
{
    bitmap_ = GdiObject<HBITMAP>(data && size ? Decode(data, size) : nullptr);
    return !Empty();
}

bool TJPEGImage::LoadFromResource(const char* name)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC resource = FindResourceW(module, Widen(name).c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return LoadFromMemory(static_cast<const std::uint8_t*>(data), resource ? SizeofResource(module, resource) : 0);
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
