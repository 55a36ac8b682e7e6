#include "cancellation.h"

#include "picture_error.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace image {

Cancellation::Cancellation()
    : descriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (descriptor_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

Cancellation::~Cancellation() { close(descriptor_); }

void Cancellation::cancel()
{
    cancelled_.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    // A full counter (never reached) or an interrupted call leaves the
    // descriptor readable all the same.
    [[maybe_unused]] const ssize_t written = write(descriptor_, &one, sizeof one);
}

void Cancellation::check() const
{
    if (cancelled())
        throw OpeningCancelled();
}

} // namespace image
