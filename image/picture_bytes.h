#pragma once

// A picture file's bytes, read once into memory that nothing can change
// afterwards: what is decoded, what is checksummed and what the FITS helper
// reads are the very same bytes, whatever happens to the file on disk while
// the picture opens (a file replaced under its name, or written over).

#include "cancellation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace image {

class PictureBytes {
public:
    // What the reading shows of a file before it reads the rest: its first
    // bytes (up to headBytes, fewer for a shorter file) and its size. The
    // check throws PictureError to refuse the file from them.
    using HeadCheck = std::function<void(const unsigned char* head, std::size_t headSize, std::uint64_t fileSize)>;
    static constexpr std::size_t headBytes = 64 * 1024;

    // Reads the file at `path`.
    //
    // Given:
    //   path       the file's name (bytes, as the system takes them)
    //   checkHead  called once with the file's head and size; may be empty
    //   cancel     the user's cancellation, looked at between parts of the
    //              reading; may be null
    //
    // Returned:
    //   the bytes, in a sealed memory file (memfd) mapped read-only
    //
    // Notes:
    //   Throws PictureError (Czech) when the file does not exist, is not a
    //   regular file (a folder, a FIFO or a device: opened without waiting,
    //   and not read), is larger than maxPictureFileBytes (refused from its
    //   size, and again should it grow while it is read), cannot be read,
    //   or cannot be had in memory; OpeningCancelled when cancelled.
    static PictureBytes read(const std::string& path, const HeadCheck& checkHead = {},
                             const Cancellation* cancel = nullptr);

    PictureBytes(PictureBytes&& other) noexcept;
    PictureBytes& operator=(PictureBytes&& other) noexcept;
    PictureBytes(const PictureBytes&) = delete;
    PictureBytes& operator=(const PictureBytes&) = delete;
    ~PictureBytes();

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // The sealed memory file, readable, for a process that reads the bytes
    // itself (its offset is not kept at any place).
    int descriptor() const { return descriptor_; }

private:
    PictureBytes() = default;
    void release();

    int descriptor_ = -1;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace image
