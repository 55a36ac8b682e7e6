#include "jpeg_decoding.h"

#include "picture_error.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <bit>
#include <string>
#include <vector>

namespace image {

namespace {

// libjpeg's error manager, with the way back to decodeRows.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
    bool prematureEnd = false;
    char message[JMSG_LENGTH_MAX] = {};
};

extern "C" void stopOnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->back, 1);
}

// Warnings (level -1) that say the data ended before the picture did stop
// the decoding; other warnings (extraneous bytes before a marker, and the
// like) and trace messages are let through, as every reader does.
extern "C" void stopOnPrematureEnd(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level != -1)
        return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
        errors->prematureEnd = true;
        std::longjmp(errors->back, 1);
    }
    ++info->err->num_warnings;
}

// Everything a decoding keeps, outside the frame that calls setjmp, so that
// nothing of it is lost by the jump back.
struct Decoding {
    jpeg_decompress_struct info {};
    ErrorManager errors;
    bool created = false;
    const unsigned char* data;
    std::size_t size;
    const std::function<JpegRows(int, int, JpegPixels)>* allocate;
    const Cancellation* cancel;
    std::vector<unsigned char> cmyk;
};

// Converts a row of inverted CMYK (as Adobe writes it) to RGB32.
void cmykToRgb32(const unsigned char* cmyk, std::uint32_t* out, unsigned width)
{
    for (unsigned x = 0; x < width; ++x, cmyk += 4) {
        const unsigned k = cmyk[3];
        out[x] = 0xFF000000u | (cmyk[0] * k / 255) << 16 | (cmyk[1] * k / 255) << 8 | (cmyk[2] * k / 255);
    }
}

// The decoding itself. Returns false when libjpeg stopped it (an error, or
// a premature end); the caller then reads the reason from `d`. Called with
// setjmp: it holds nothing that needs destroying, and keeps what it changes
// in `d`. C++ exceptions (a refused size, a cancellation) leave it as
// usual: they are thrown here, never from inside libjpeg.
bool decodeRows(Decoding& d)
{
    if (setjmp(d.errors.back))
        return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_mem_src(&d.info, d.data, static_cast<unsigned long>(d.size));
    jpeg_read_header(&d.info, TRUE);
    checkPictureSize(d.info.image_width, d.info.image_height);

    JpegPixels pixels = JpegPixels::Rgb32;
    switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        pixels = JpegPixels::Grey8;
        d.info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        d.info.out_color_space = JCS_CMYK;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        // Straight into Qt's RGB32, alpha 0xFF.
        d.info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
        break;
    default:
        throw PictureError("soubor JPEG má barevný prostor, který program nečte");
    }
    jpeg_start_decompress(&d.info);
    const unsigned width = d.info.output_width;
    const unsigned height = d.info.output_height;
    const JpegRows rows = (*d.allocate)(static_cast<int>(width), static_cast<int>(height), pixels);
    if (!rows.first)
        throw PictureError("na snímek o " + std::to_string(width) + " × " + std::to_string(height) +
                           " pixelech nestačí paměť");
    const bool convertCmyk = d.info.out_color_space == JCS_CMYK;
    if (convertCmyk)
        d.cmyk.resize(static_cast<std::size_t>(width) * 4);
    // Bands of rows, with a look at the cancellation between them.
    constexpr unsigned bandRows = 64;
    for (unsigned done = 0; d.info.output_scanline < height; ++done) {
        if (done % bandRows == 0 && d.cancel)
            d.cancel->check();
        unsigned char* row = rows.first + rows.bytesPerRow * static_cast<std::ptrdiff_t>(d.info.output_scanline);
        if (convertCmyk) {
            JSAMPROW into = d.cmyk.data();
            if (jpeg_read_scanlines(&d.info, &into, 1) == 1)
                cmykToRgb32(d.cmyk.data(), reinterpret_cast<std::uint32_t*>(row), width);
        } else {
            JSAMPROW into = row;
            jpeg_read_scanlines(&d.info, &into, 1);
        }
    }
    // Reads on to the end-of-image marker: a file cut after the last row's
    // data still ends early.
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

bool looksLikeJpeg(const unsigned char* data, std::size_t size)
{
    return size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

void decodeJpeg(const unsigned char* data, std::size_t size,
                const std::function<JpegRows(int width, int height, JpegPixels pixels)>& allocate,
                const Cancellation* cancel)
{
    Decoding d;
    d.data = data;
    d.size = size;
    d.allocate = &allocate;
    d.cancel = cancel;
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = stopOnError;
    d.errors.base.emit_message = stopOnPrematureEnd;
    bool decoded = false;
    try {
        decoded = decodeRows(d);
    } catch (...) {
        if (d.created)
            jpeg_destroy_decompress(&d.info);
        throw;
    }
    if (d.created)
        jpeg_destroy_decompress(&d.info);
    if (d.errors.prematureEnd)
        throw PictureError("soubor JPEG je zkrácený nebo poškozený: jeho data končí dříve než obraz");
    if (!decoded)
        throw PictureError(std::string("soubor JPEG nelze dekódovat (") + d.errors.message + ")");
}

} // namespace image
