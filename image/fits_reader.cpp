#include "fits_reader.h"

#include "fits_header_check.h"
#include "picture_error.h"
#include "printable_text.h"

#include <fitsio.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace image {

namespace {

// Closes the file when the reading ends, however it ends, and clears
// cfitsio's message stack, which would otherwise keep the messages of a
// failed reading for the next one.
struct FitsCloser {
    void operator()(fitsfile* file) const
    {
        int status = 0;
        fits_close_file(file, &status);
        fits_clear_errmsg();
    }
};
using FitsFile = std::unique_ptr<fitsfile, FitsCloser>;

[[noreturn]] void failWith(const std::string& reason)
{
    fits_clear_errmsg();
    throw PictureError(reason);
}

std::optional<double> doubleKey(fitsfile* file, const char* name)
{
    int status = 0;
    double value = 0.0;
    fits_read_key(file, TDOUBLE, name, &value, nullptr, &status);
    if (status != 0 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A string value, trailing blanks dropped; a header's text is printable
// ASCII, and any other byte in it is kept escaped, so that it cannot reach a
// message or a terminal as it is.
std::optional<std::string> stringKey(fitsfile* file, const char* name)
{
    int status = 0;
    char value[FLEN_VALUE] = {};
    fits_read_key(file, TSTRING, name, value, nullptr, &status);
    if (status != 0)
        return std::nullopt;
    std::string text(value);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return printableText(text);
}

FitsHeader readHeader(fitsfile* file, long width, long height)
{
    FitsHeader h;
    h.naxis1 = width;
    h.naxis2 = height;
    for (const FitsKeyword& key : fitsKeywords) {
        if (key.text)
            h.*key.text = stringKey(file, key.name);
        else
            h.*key.number = doubleKey(file, key.name);
    }
    return h;
}

// The size of the 2-D image in the current HDU, or nothing when it holds
// none: no image at all, fewer than two axes, or more than two of which a
// further one is longer than 1 (a cube).
std::optional<std::pair<long long, long long>> imageSize(fitsfile* file)
{
    int status = 0;
    int naxis = 0;
    fits_get_img_dim(file, &naxis, &status);
    if (status != 0 || naxis < 2 || naxis > 9)
        return std::nullopt;
    LONGLONG axes[9] = {};
    fits_get_img_sizell(file, naxis, axes, &status);
    if (status != 0)
        return std::nullopt;
    for (int k = 2; k < naxis; ++k)
        if (axes[k] != 1)
            return std::nullopt;
    if (axes[0] <= 0 || axes[1] <= 0)
        return std::nullopt;
    return std::pair<long long, long long>{axes[0], axes[1]};
}

// Moves to the first HDU with a 2-D image and gives its size.
std::pair<long long, long long> firstImage(fitsfile* file)
{
    int status = 0;
    int count = 0;
    fits_get_num_hdus(file, &count, &status);
    if (status != 0)
        failWith("hlavičku souboru FITS nelze přečíst");
    for (int hdu = 1; hdu <= count; ++hdu) {
        int type = 0;
        status = 0;
        fits_movabs_hdu(file, hdu, &type, &status);
        if (status != 0)
            break;
        if (type != IMAGE_HDU)
            continue;
        if (const auto size = imageSize(file))
            return *size;
    }
    failWith("soubor FITS neobsahuje žádný dvourozměrný obraz");
}

// Whether the file holds as many bytes as the HDU's header says its data
// take; cfitsio would otherwise read the missing bytes as an error deep in
// the reading, after the pixels are allocated.
void checkDataPresent(fitsfile* file, std::size_t fileSize)
{
    int status = 0;
    LONGLONG headStart = 0, dataStart = 0, dataEnd = 0;
    fits_get_hduaddrll(file, &headStart, &dataStart, &dataEnd, &status);
    if (status != 0 || dataEnd < 0 || static_cast<unsigned long long>(dataEnd) > fileSize)
        failWith("soubor FITS je zkrácený: končí dříve než data obrazu");
}

void flipRows(Raster& raster)
{
    const auto width = static_cast<std::size_t>(raster.width);
    for (int top = 0, bottom = raster.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(raster.samples.begin() + static_cast<std::ptrdiff_t>(top * width),
                         raster.samples.begin() + static_cast<std::ptrdiff_t>((top + 1) * width),
                         raster.samples.begin() + static_cast<std::ptrdiff_t>(bottom * width));
}

} // namespace

FitsImage readFits(const unsigned char* data, std::size_t size,
                   const std::function<void(const FitsHeader&)>& sizeKnown)
{
    checkCompressedHeaders(data, size);
    if (!looksLikeFits(data, size))
        failWith("nejde o soubor FITS, nebo je jeho hlavička poškozená");
    fitsfile* opened = nullptr;
    int status = 0;
    // Read-only, without a function to grow the memory: cfitsio reads the
    // bytes where they lie and never writes to them. The name only appears
    // in cfitsio's own messages.
    void* memory = const_cast<unsigned char*>(data);
    std::size_t memorySize = size;
    fits_open_memfile(&opened, "picture.fits", READONLY, &memory, &memorySize, 0, nullptr, &status);
    if (status != 0) {
        if (opened) {
            int closing = 0;
            fits_close_file(opened, &closing);
        }
        failWith("nejde o soubor FITS, nebo je jeho hlavička poškozená");
    }
    const FitsFile file(opened);

    const auto [width, height] = firstImage(file.get());
    checkPictureSize(width, height);
    checkDataPresent(file.get(), size);

    FitsImage image;
    image.header = readHeader(file.get(), static_cast<long>(width), static_cast<long>(height));
    if (sizeKnown)
        sizeKnown(image.header);
    image.raster.width = static_cast<int>(width);
    image.raster.height = static_cast<int>(height);
    image.raster.samples.resize(static_cast<std::size_t>(width * height));
    float blank = std::numeric_limits<float>::quiet_NaN();
    int anyBlank = 0;
    fits_read_img(file.get(), TFLOAT, 1, width * height, &blank, image.raster.samples.data(), &anyBlank, &status);
    if (status != 0)
        failWith("data obrazu v souboru FITS nelze přečíst (poškozená nebo zkrácená data)");
    // A value beyond float's range (a 64-bit or double image) comes back
    // as infinity: no brightness either.
    for (float& s : image.raster.samples)
        if (std::isinf(s))
            s = std::numeric_limits<float>::quiet_NaN();
    flipRows(image.raster);
    return image;
}

} // namespace image
