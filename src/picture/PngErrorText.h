// libpng's error and warning handlers for the PNG reader and encoders: the message is kept in
// plain data and libpng jumps back to its caller, who raises the error once libpng is left.
#pragma once

#include <png.h>

#include <cstdio>

namespace gf {

// Plain data: the frames that fill it may be left by longjmp.
struct PngErrorText {
    char text[200];
};

// The error handler, with a PngErrorText as libpng's error pointer.
[[noreturn]] inline void keepPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

// A warning changes nothing of what is read or written.
inline void ignorePngWarning(png_structp, png_const_charp) {}

}  // namespace gf
