#include "design_font.h"

#include "vcl/gdi.h"
#include "runtime/wide_text.h"

#include <cstdlib>

namespace {

GdiObject<HFONT> FontOf(const wchar_t* face, int height, int weight)
{
    return GdiObject<HFONT>(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}

// Whether the font draws at the height asked for: a negative height is the
// characters' own, a positive one the whole cell's; one pixel either way.
bool DrawsAtHeight(HFONT font, int height)
{
    const WindowDc screen(nullptr);
    const SelectScope selected(screen.Dc(), font);
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(screen.Dc(), &metrics)) return true;
    const int drawn = height < 0 ? metrics.tmHeight - metrics.tmInternalLeading : metrics.tmHeight;
    return std::abs(drawn - std::abs(height)) <= 1;
}

} // namespace

GdiObject<HFONT> DesignFont(const char* face, int height, int weight)
{
    GdiObject<HFONT> font = FontOf(Widen(face).c_str(), height, weight);
    if (DrawsAtHeight(font.Get(), height)) return font;
    return FontOf(L"MS Shell Dlg", height, weight);
}
