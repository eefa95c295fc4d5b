// TImage: a picture control showing a TJPEGImage at its top left corner,
// in the size of the picture at the form's resolution. Above the design's
// resolution the picture is drawn down from its double-size form, where
// the design has one, rather than up from its own: sharp at any scale.
// Where the picture lets light through, its backdrop shows. An empty
// picture shows the form's background.
#pragma once

#include "vcl/controls.h"
#include "vcl/jpeg_image.h"

struct ImageArgs {
    ControlArgs control;
    const char* pictureResource;              // an RCDATA resource holding a JPEG or a PNG
    const char* largePictureResource = nullptr; // the same picture at twice its size
    Backdrop backdrop;
};

class TImage : public TControl {
public:
    TImage(TForm& owner, const ImageArgs& args);

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
    void Scaled(unsigned dpi) override;

private:
    const char* largePictureResource_;
    Backdrop backdrop_;
    TJPEGImage picture_;
    TJPEGImage largePicture_; // read when a resolution first asks for it
    GdiObject<HBITMAP> shown_; // the picture at the form's resolution, other than the design's
};
