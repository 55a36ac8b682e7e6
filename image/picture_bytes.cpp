/*
 * Reads a picture file once into a sealed memory file mapped read-only, refusing bad input with
 * Czech PictureError messages. read opens without blocking and keeps only regular files within
 * maxPictureFileBytes. It lets the caller inspect the head, copies the file with sendfile or plain
 * reads, then seals and maps the copy. Closing guards each descriptor until the result takes over
 * the memory file; the result is move-only, and release unmaps and closes.
 */
#include "picture_bytes.h"

#include "picture_error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace image {

namespace {

[[noreturn]] void refuse(const std::string& reason) { throw PictureError(reason); }

std::string systemReason(int error) { return std::generic_category().message(error); }

// Rounds up: 1,000,001 bytes reads as 2 MB.
std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + 999'999) / 1'000'000); }

[[noreturn]] void refuseSize(std::uint64_t bytes)
{
    refuse("soubor má " + megabytes(bytes) + " MB, snímek může mít nejvýše " +
           std::to_string(maxPictureFileBytes / 1'000'000) + " MB");
}

// A descriptor closed when it goes, unless kept.
struct Closing {
    int fd;
    ~Closing()
    {
        if (fd >= 0)
            close(fd);
    }
    // Hands the descriptor over and leaves -1 behind, so the destructor closes nothing.
    int keep() { return std::exchange(fd, -1); }
};

// The part of the file from `offset` on, copied into the memory file by
// plain reads and writes, for files whose system does not send them.
std::uint64_t copyRest(int from, int to, std::uint64_t offset, const Cancellation* cancel)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        if (cancel)
            cancel->check();
        // pread at an explicit offset does not depend on the descriptor's position.
        const ssize_t got = pread(from, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refuse("soubor nelze číst: " + systemReason(errno));
        if (got == 0)
            return offset;
        // write may take only part of the buffer; the loop runs until all of it is written.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                refuse("soubor nelze načíst do paměti: " + systemReason(errno));
            done += put;
        }
        offset += static_cast<std::uint64_t>(got);
        // Checked as bytes arrive, since the file may have grown after fstat.
        if (offset > static_cast<std::uint64_t>(maxPictureFileBytes))
            refuseSize(offset);
    }
}

// Copies the whole file into the memory file; its length.
std::uint64_t copyFile(int from, int to, const Cancellation* cancel)
{
    off_t offset = 0;
    for (;;) {
        if (cancel)
            cancel->check();
        // sendfile advances offset itself; sending 8 MiB per call lets the cancellation be checked
        // between chunks.
        const ssize_t sent = sendfile(to, from, &offset, 8 << 20);
        if (sent < 0 && errno == EINTR)
            continue;
        // Falls back only before anything was sent, so the plain copy starts cleanly at 0.
        if (sent < 0 && (errno == EINVAL || errno == ENOSYS) && offset == 0)
            return copyRest(from, to, 0, cancel);
        // Running out of space is a failure of the memory file, not of the source.
        if (sent < 0 && errno == ENOSPC)
            refuse("soubor nelze načíst do paměti: " + systemReason(errno));
        if (sent < 0)
            refuse("soubor nelze číst: " + systemReason(errno));
        // The length actually copied, which may differ from the size fstat reported.
        if (sent == 0)
            return static_cast<std::uint64_t>(offset);
        if (offset > maxPictureFileBytes)
            refuseSize(static_cast<std::uint64_t>(offset));
    }
}

} // namespace

PictureBytes PictureBytes::read(const std::string& path, const HeadCheck& checkHead, const Cancellation* cancel)
{
    if (cancel)
        cancel->check();
    // Without waiting: opening a FIFO for reading would wait for a writer.
    Closing file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            refuse("soubor neexistuje nebo není obyčejným souborem");
        refuse("soubor nelze číst: " + systemReason(errno));
    }
    struct stat status {};
    if (fstat(file.fd, &status) != 0)
        refuse("soubor nelze číst: " + systemReason(errno));
    // fstat runs on the opened descriptor itself, so the type checked is that of the file that
    // will be read; a FIFO or device is refused before any read.
    if (!S_ISREG(status.st_mode))
        refuse("soubor neexistuje nebo není obyčejným souborem");
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    if (fileSize > static_cast<std::uint64_t>(maxPictureFileBytes))
        refuseSize(fileSize);

    if (checkHead) {
        // A short read at end of file ends the loop, and the check gets only the bytes actually
        // read.
        std::vector<unsigned char> head(std::min<std::uint64_t>(fileSize, headBytes));
        std::size_t got = 0;
        while (got < head.size()) {
            const ssize_t n = pread(file.fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                refuse("soubor nelze číst: " + systemReason(errno));
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        checkHead(head.data(), got, fileSize);
    }

    // MFD_ALLOW_SEALING is what lets F_ADD_SEALS succeed below.
    Closing memory{memfd_create("picture", MFD_CLOEXEC | MFD_ALLOW_SEALING)};
    if (memory.fd < 0)
        refuse("soubor nelze načíst do paměti: " + systemReason(errno));
    const std::uint64_t size = copyFile(file.fd, memory.fd, cancel);
    // From here on the bytes cannot change: no write, no change of length.
    if (fcntl(memory.fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        refuse("soubor nelze načíst do paměti: " + systemReason(errno));

    PictureBytes bytes;
    bytes.size_ = static_cast<std::size_t>(size);
    // An empty file maps nothing: data stays null and size stays 0.
    if (size > 0) {
        void* mapped = mmap(nullptr, bytes.size_, PROT_READ, MAP_SHARED | MAP_POPULATE, memory.fd, 0);
        if (mapped == MAP_FAILED)
            refuse("soubor nelze načíst do paměti: " + systemReason(errno));
        bytes.data_ = static_cast<const unsigned char*>(mapped);
    }
    // Until here a throw closes both descriptors through Closing; only now does the memory file
    // pass to the result.
    bytes.descriptor_ = memory.keep();
    return bytes;
}

PictureBytes::PictureBytes(PictureBytes&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1))
    , data_(std::exchange(other.data_, nullptr))
    , size_(std::exchange(other.size_, 0))
{
}

PictureBytes& PictureBytes::operator=(PictureBytes&& other) noexcept
{
    // Without this check, self-assignment would release the object's own mapping.
    if (this != &other) {
        release();
        descriptor_ = std::exchange(other.descriptor_, -1);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

PictureBytes::~PictureBytes() { release(); }

void PictureBytes::release()
{
    if (data_)
        munmap(const_cast<unsigned char*>(data_), size_);
    if (descriptor_ >= 0)
        close(descriptor_);
    // Reset so that a later destructor or release does nothing more.
    data_ = nullptr;
    descriptor_ = -1;
    size_ = 0;
}

} // namespace image
