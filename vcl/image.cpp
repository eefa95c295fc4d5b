#include "image.h"

TImage::TImage(TForm& owner, const ImageArgs& args) : TControl(owner, args.control)
{
    picture_.LoadFromResource(args.pictureResource);
}

HWND TImage::CreateControl(HWND parent, HMENU id)
{
    const HWND hwnd = CreateChild("STATIC", SS_BITMAP, 0, parent, id);
    if (!picture_.Empty())
        SendMessageA(hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_.Bitmap()));
    return hwnd;
}
