#include "fits_reader.h"

#include "fits_header_check.h"
#include "picture_error.h"

#include <fitsio.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <thread>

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
    return text;
}

FitsHeader readHeader(fitsfile* file, long width, long height)
{
    FitsHeader h;
    h.naxis1 = width;
    h.naxis2 = height;
    h.dateObs = stringKey(file, "DATE-OBS");
    h.timeObs = stringKey(file, "TIME-OBS");
    h.timesys = stringKey(file, "TIMESYS");
    h.ctype1 = stringKey(file, "CTYPE1");
    h.ctype2 = stringKey(file, "CTYPE2");
    h.cunit1 = stringKey(file, "CUNIT1");
    h.cunit2 = stringKey(file, "CUNIT2");
    h.crpix1 = doubleKey(file, "CRPIX1");
    h.crpix2 = doubleKey(file, "CRPIX2");
    h.crval1 = doubleKey(file, "CRVAL1");
    h.crval2 = doubleKey(file, "CRVAL2");
    h.cdelt1 = doubleKey(file, "CDELT1");
    h.cdelt2 = doubleKey(file, "CDELT2");
    h.crota2 = doubleKey(file, "CROTA2");
    h.pc1_1 = doubleKey(file, "PC1_1");
    h.pc1_2 = doubleKey(file, "PC1_2");
    h.pc2_1 = doubleKey(file, "PC2_1");
    h.pc2_2 = doubleKey(file, "PC2_2");
    h.cd1_1 = doubleKey(file, "CD1_1");
    h.cd1_2 = doubleKey(file, "CD1_2");
    h.cd2_1 = doubleKey(file, "CD2_1");
    h.cd2_2 = doubleKey(file, "CD2_2");
    h.rsunObs = doubleKey(file, "RSUN_OBS");
    h.rsunRef = doubleKey(file, "RSUN_REF");
    h.dsunObs = doubleKey(file, "DSUN_OBS");
    h.hgltObs = doubleKey(file, "HGLT_OBS");
    h.crltObs = doubleKey(file, "CRLT_OBS");
    h.crlnObs = doubleKey(file, "CRLN_OBS");
    h.wavelnth = doubleKey(file, "WAVELNTH");
    h.waveunit = stringKey(file, "WAVEUNIT");
    h.content = stringKey(file, "CONTENT");
    h.telescop = stringKey(file, "TELESCOP");
    h.instrume = stringKey(file, "INSTRUME");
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
void checkDataPresent(fitsfile* file, const std::string& path)
{
    int status = 0;
    LONGLONG headStart = 0, dataStart = 0, dataEnd = 0;
    fits_get_hduaddrll(file, &headStart, &dataStart, &dataEnd, &status);
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path, error);
    if (status != 0 || error || dataEnd < 0 || static_cast<unsigned long long>(dataEnd) > fileSize)
        failWith("soubor FITS je zkrácený: končí dříve než data obrazu");
}

// How long the decoding of a compressed image may take: a 100-megapixel
// image decodes in seconds.
constexpr auto decodingDeadline = std::chrono::seconds(60);

// Reads the pixels of the current HDU, scaled and with blanks as NaN.
int readPixels(fitsfile* file, LONGLONG count, float* into)
{
    int status = 0;
    float blank = std::numeric_limits<float>::quiet_NaN();
    int anyBlank = 0;
    fits_read_img(file, TFLOAT, 1, count, &blank, into, &anyBlank, &status);
    return status;
}

// Memory shared with a child process, unmapped at the end.
struct SharedMemory {
    explicit SharedMemory(std::size_t size)
        : bytes(size)
        , at(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
    {
    }
    ~SharedMemory()
    {
        if (at != MAP_FAILED)
            munmap(at, bytes);
    }
    std::size_t bytes;
    void* at;
};

// Reads the pixels of a tile-compressed image in a child process. cfitsio
// 4.2's decompressors trust the compressed data: damaged Rice data make
// them read past their buffers (a crash), so the decoding runs where a
// crash, or a decoding that does not end, takes only the child with it. The
// child writes the pixels and cfitsio's status into memory shared with this
// process and ends without running anything of this one's (no destructors,
// no atexit handlers), so the copy of the program it is stays untouched.
//
// Remove the isolation for a cfitsio whose decompressors check their input.
bool readPixelsIsolated(fitsfile* file, LONGLONG count, float* into)
{
    const std::size_t pixelBytes = static_cast<std::size_t>(count) * sizeof(float);
    SharedMemory shared(pixelBytes + sizeof(int));
    if (shared.at == MAP_FAILED)
        return false;
    auto* status = reinterpret_cast<int*>(static_cast<char*>(shared.at) + pixelBytes);
    *status = -1;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        *status = readPixels(file, count, static_cast<float*>(shared.at));
        _exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + decodingDeadline;
    int ended = 0;
    for (;;) {
        const pid_t done = waitpid(child, &ended, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &ended, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!WIFEXITED(ended) || WEXITSTATUS(ended) != 0 || *status != 0)
        return false;
    std::memcpy(into, shared.at, pixelBytes);
    return true;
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

bool looksLikeFits(const char* data, std::size_t size)
{
    return size >= 9 && std::memcmp(data, "SIMPLE  =", 9) == 0;
}

FitsImage readFits(const std::string& path)
{
    checkCompressedHeaders(path);
    fitsfile* opened = nullptr;
    int status = 0;
    // The disk-file variant takes the name as it is: the ordinary one reads
    // brackets, "-" or "mem://" in it as instructions.
    fits_open_diskfile(&opened, path.c_str(), READONLY, &status);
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
    checkDataPresent(file.get(), path);

    FitsImage image;
    image.header = readHeader(file.get(), static_cast<long>(width), static_cast<long>(height));
    image.raster.width = static_cast<int>(width);
    image.raster.height = static_cast<int>(height);
    image.raster.samples.resize(static_cast<std::size_t>(width * height));
    const bool read = fits_is_compressed_image(file.get(), &status)
                          ? readPixelsIsolated(file.get(), width * height, image.raster.samples.data())
                          : readPixels(file.get(), width * height, image.raster.samples.data()) == 0;
    if (!read)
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
