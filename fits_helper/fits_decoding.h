#pragma once

// Reading a FITS file in the FITS helper (tarmelova-fits), a process of its
// own, while the caller's thread waits for its answer with a deadline and
// can be cancelled.

#include "cancellation.h"
#include "fits_reader.h"

#include <chrono>
#include <filesystem>

namespace fits_helper {

// How a helper is run.
//
//   program        the helper; empty: helperProgram()
//   firstAnswer    how long the helper may take to read the header and say
//                  the image's size
//   perMegapixel   how much longer it may then take for each million pixels
//                  of the image, on top of firstAnswer: the decoding of a
//                  compressed image takes a fraction of a second per
//                  megapixel; damaged GZIP data can keep cfitsio decoding
//                  without end
struct HelperRun {
    std::filesystem::path program;
    std::chrono::milliseconds firstAnswer = std::chrono::seconds(5);
    std::chrono::milliseconds perMegapixel = std::chrono::seconds(2);
};

// Where the helper is: installed in the program's library folder relative
// to the running program (lib/tarmelova-sit/ beside bin/, as `cmake
// --install` puts them), or else in the build tree, where the program, the
// tools and the tests run before they are installed. Empty when neither
// exists. The installed one comes first, so that an installed program never
// runs a build's helper.
std::filesystem::path helperProgram();

// Reads the FITS file whose bytes `file` holds.
//
// Given:
//   file     a readable descriptor of a regular file or sealed memory file
//            with the bytes (the helper maps them; its offset is not used)
//   cancel   the user's cancellation; may be null
//   run      the helper and its deadlines
//
// Returned:
//   the image and header as image::readFits gives them
//
// Notes:
//   Throws image::PictureError (Czech) for every refusal of readFits, and
//   when the helper is missing or cannot be started (naming it), crashes on
//   the data, gives a malformed answer, or misses its deadline (it is then
//   killed); image::OpeningCancelled when cancelled (the helper killed at
//   once). The helper never outlives the call.
image::FitsImage decodeFits(int file, const image::Cancellation* cancel = nullptr, const HelperRun& run = {});

} // namespace fits_helper
