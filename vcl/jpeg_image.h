// TJPEGImage: a JPEG picture decoded by the system's imaging component into
// a device-independent bitmap that the window manager can draw. A picture
// that cannot be decoded leaves the image empty; it never raises.
#pragma once

#include "vcl/gdi.h"

#include <cstddef>
#include <cstdint>

class TJPEGImage {
public:
    // Decodes JPEG data; false (and an empty image) when it is not a picture
    // or the system cannot decode it.
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size);
    // Decodes an RCDATA resource of the program.
    bool LoadFromResource(const char* name);

    bool Empty() const { return !bitmap_.Get(); }
    HBITMAP Bitmap() const { return bitmap_.Get(); }
    // The picture drawn at another size, smoothly; empty when it is empty.
    GdiObject<HBITMAP> Stretched(int width, int height) const;

private:
    GdiObject<HBITMAP> bitmap_;
};
