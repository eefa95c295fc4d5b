#include "image.h"

#include "vcl/dpi.h"

TImage::TImage(TForm& owner, const ImageArgs& args)
    : TControl(owner, args.control), largePictureResource_(args.largePictureResource), backdrop_(args.backdrop)
{
    picture_.LoadFromResource(args.pictureResource, backdrop_);
}

HWND TImage::CreateControl(HWND parent, HMENU id) { return CreateChild("STATIC", SS_BITMAP, 0, parent, id); }

void TImage::Scaled(unsigned dpi)
{
    if (picture_.Empty()) return;
    BITMAP size{};
    GetObjectW(picture_.Bitmap(), sizeof size, &size);
    const TJPEGImage* source = &picture_;
    if (dpi > kDesignDpi && largePictureResource_) {
        if (largePicture_.Empty()) largePicture_.LoadFromResource(largePictureResource_, backdrop_);
        if (!largePicture_.Empty()) source = &largePicture_;
    }
    GdiObject<HBITMAP> shown;
    if (dpi != kDesignDpi) shown = source->Stretched(ScaledForDpi(size.bmWidth, dpi), ScaledForDpi(size.bmHeight, dpi));
    SendMessageW(Handle(), STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(shown.Get() ? shown.Get() : picture_.Bitmap()));
    shown_ = std::move(shown);
}
