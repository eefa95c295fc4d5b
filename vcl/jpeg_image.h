// TJPEGImage: a picture decoded by the system's imaging component (JPEG, or
// any other kind it reads, such as PNG) into an opaque device-independent
// bitmap that the window manager can draw. Where the picture lets light
// through, its backdrop shows. A picture that cannot be decoded leaves the
// image empty; it never raises.
#pragma once

#include "vcl/gdi.h"

#include <cstddef>
#include <cstdint>

// What shows through a picture's see-through parts: a gradient from the top
// row's colour to the bottom row's, one colour for the two alike.
struct Backdrop {
    COLORREF top = RGB(255, 255, 255);
    COLORREF bottom = RGB(255, 255, 255);
};

class TJPEGImage {
public:
    // Decodes picture data over the backdrop; false (and an empty image)
    // when it is not a picture or the system cannot decode it.
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size, const Backdrop& backdrop = {});
    // Decodes an RCDATA resource of the program.
    bool LoadFromResource(const char* name, const Backdrop& backdrop = {});

    bool Empty() const { return !bitmap_.Get(); }
    HBITMAP Bitmap() const { return bitmap_.Get(); }
    // The picture drawn at another size, smoothly; empty when it is empty.
    GdiObject<HBITMAP> Stretched(int width, int height) const;

private:
    GdiObject<HBITMAP> bitmap_;
};
