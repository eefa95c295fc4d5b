// TImage: a picture control showing a TJPEGImage at its top left corner,
// in the size of the picture at the form's resolution. An empty picture shows the form's background.
#pragma once

#include "vcl/controls.h"
#include "vcl/jpeg_image.h"

struct ImageArgs {
    ControlArgs control;
    const char* pictureResource; // an RCDATA resource holding a JPEG
};

class TImage : public TControl {
public:
    TImage(TForm& owner, const ImageArgs& args);

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
    void Scaled(unsigned dpi) override;

private:
    TJPEGImage picture_;
    GdiObject<HBITMAP> shown_; // the picture at the form's resolution, other than the design's
};
