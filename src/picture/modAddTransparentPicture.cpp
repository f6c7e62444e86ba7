// The transparent overlay: a monochrome mask and four block transfers, composed off-screen.
#include "picture/modAddTransparentPicture.h"

namespace gf {

namespace {

// A memory drawing context with a working bitmap selected into it; on destruction the object
// that was selected before goes back in and both are freed. They live on the stack: up to 4096
// calls draw one map, and only the pixels need the heap.
struct WorkSurface {
    DrawingContext dc;  // default colours: white background, black text
    Bitmap bitmap;
    Bitmap* previous;

    WorkSurface(int width, int height, bool monochrome)
        : bitmap(width, height, monochrome), previous(SelectObject(dc, &bitmap)) {}
    ~WorkSurface() { SelectObject(dc, previous); }
    WorkSurface(const WorkSurface&) = delete;
    WorkSurface& operator=(const WorkSurface&) = delete;
};

}  // namespace

void AddTransparentPicture(DrawingContext& DestDC, int32_t X, int32_t Y, int32_t Width,
                           int32_t Height, DrawingContext& SrcDC, int32_t SrcX, int32_t SrcY,
                           ColorRef TransColor) {
    if (Width <= 0 || Height <= 0) return;

    // 1, 2: the mask and inverse mask (monochrome), the result and the source copy (colour),
    // each in its own context with the default colours: white background, black text.
    WorkSurface mask(Width, Height, /* monochrome = */ true);
    WorkSurface inverse(Width, Height, true);
    WorkSurface result(Width, Height, /* monochrome = */ false);  // in DestDC's format
    WorkSurface sourceCopy(Width, Height, false);

    // 3-5: the mask is 1 where the source has the transparent colour.
    const ColorRef oldBackground = SetBkColor(SrcDC, TransColor);
    BitBlt(mask.dc, 0, 0, Width, Height, SrcDC, SrcX, SrcY, SRCCOPY);
    SetBkColor(SrcDC, oldBackground);

    // 6: the inverse mask is 1 where the source has content.
    BitBlt(inverse.dc, 0, 0, Width, Height, mask.dc, 0, 0, NOTSRCCOPY);

    // 7, 8: the background, black where the source has content (mask 0 -> black text colour,
    // 1 -> white background colour).
    BitBlt(result.dc, 0, 0, Width, Height, DestDC, X, Y, SRCCOPY);
    BitBlt(result.dc, 0, 0, Width, Height, mask.dc, 0, 0, SRCAND);

    // 9, 10: the source, black where it is transparent.
    BitBlt(sourceCopy.dc, 0, 0, Width, Height, SrcDC, SrcX, SrcY, SRCCOPY);
    BitBlt(sourceCopy.dc, 0, 0, Width, Height, inverse.dc, 0, 0, SRCAND);

    // 11, 12: join the two parts and write the destination once.
    BitBlt(result.dc, 0, 0, Width, Height, sourceCopy.dc, 0, 0, SRCINVERT);
    BitBlt(DestDC, X, Y, Width, Height, result.dc, 0, 0, SRCCOPY);
    // 13: the work surfaces are released here.
}

}  // namespace gf
