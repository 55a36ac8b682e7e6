#pragma once

// A request to stop opening a picture, made from another thread (the
// window's button "Zrušit") and seen by the reading, also while it waits
// for the process that decodes a FITS file.

#include <atomic>

namespace image {

class Cancellation {
public:
    // Throws std::system_error when the descriptor cannot be made.
    Cancellation();
    ~Cancellation();
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    // Asks the reading to stop; from any thread, any number of times.
    void cancel();
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // Throws OpeningCancelled once cancelled.
    void check() const;
    // Becomes readable once cancelled, for poll().
    int descriptor() const { return descriptor_; }

private:
    std::atomic<bool> cancelled_{false};
    int descriptor_;
};

} // namespace image
