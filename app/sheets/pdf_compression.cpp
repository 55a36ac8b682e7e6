#include "sheets/pdf_compression.h"

#include <zlib.h>

namespace {

// The level that replaces the default one on this thread, or the default.
thread_local int defaultLevelOnThisThread = Z_DEFAULT_COMPRESSION;

} // namespace

FasterPdfCompression::FasterPdfCompression(int level)
    : previous_(defaultLevelOnThisThread)
{
    defaultLevelOnThisThread = level;
}

FasterPdfCompression::~FasterPdfCompression() { defaultLevelOnThisThread = previous_; }

// zlib's deflateInit(), which Qt calls, is a macro for this function. zlib
// 1.2 defines it as deflateInit2_ with the defaults for the rest, memory
// level 8 among them (zlib's DEF_MEM_LEVEL where memory is not scarce).
extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int streamSize)
{
    constexpr int defaultMemoryLevel = 8;
    if (level == Z_DEFAULT_COMPRESSION)
        level = defaultLevelOnThisThread;
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, defaultMemoryLevel, Z_DEFAULT_STRATEGY, version,
                         streamSize);
}
