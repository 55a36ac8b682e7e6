// tarmelova-fits: the FITS helper. Reads the FITS file on its standard input
// (a descriptor of the very bytes the program read and hashed) with cfitsio
// and writes the image, or why it cannot be read, to its standard output as
// fits_message.h describes. The program runs it for every FITS file, so that
// cfitsio's faults on damaged data (reading past its buffers, decoding
// without end) end or stall this process alone, which the program then
// kills at its deadline.
//
// usage: tarmelova-fits < FILE > ANSWER   (exit status 0 once answered)

#include "fits_message.h"
#include "fits_reader.h"
#include "picture_error.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <string>

namespace {

// Writes all the bytes to the standard output; false when the reader is
// gone.
bool writeAll(const void* bytes, std::size_t size)
{
    const auto* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = write(STDOUT_FILENO, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool writeAll(const std::string& bytes) { return writeAll(bytes.data(), bytes.size()); }

int refuse(const std::string& reason) { return writeAll(fits_helper::refusalRecord(reason)) ? 0 : 1; }

} // namespace

int main()
{
    // Ends with the program that started it, whatever becomes of that one.
    prctl(PR_SET_PDEATHSIG, SIGKILL);

    struct stat file {};
    if (fstat(STDIN_FILENO, &file) != 0 || !S_ISREG(file.st_mode))
        return refuse("pomocný program pro soubory FITS nedostal soubor ke čtení");
    if (file.st_size <= 0)
        return refuse("nejde o soubor FITS, nebo je jeho hlavička poškozená");
    if (file.st_size > image::maxPictureFileBytes)
        return refuse("soubor je větší, než jaký lze otevřít jako snímek");
    const auto size = static_cast<std::size_t>(file.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (mapped == MAP_FAILED)
        return refuse("soubor FITS nelze načíst do paměti");

    bool answered = true;
    try {
        const image::FitsImage image = image::readFits(
            static_cast<const unsigned char*>(mapped), size,
            [&](const image::FitsHeader& header) { answered = writeAll(fits_helper::headerRecord(header)); });
        if (!answered)
            return 1;
        const std::size_t count = image.raster.samples.size();
        if (!writeAll(fits_helper::pixelsRecordHead(count)) ||
            !writeAll(image.raster.samples.data(), count * sizeof(float)))
            return 1;
        return 0;
    } catch (const image::PictureError& e) {
        return answered ? refuse(e.what()) : 1;
    } catch (const std::bad_alloc&) {
        return answered ? refuse("na dekódování souboru FITS nestačí paměť") : 1;
    }
}
