#pragma once

// The program's calls into cfitsio (FITS pictures), in the module
// tarmelova-on-demand.so, loaded the first time one of these calls is made
// (see module_loading.h); the functions keep their declarations in their own
// headers and the program's definitions forward through this table.

#include "fits_reader.h"

#include <cstddef>
#include <string>

// Raised whenever the table's layout changes, so that a program never calls
// through the table of a module built from other sources.
inline constexpr int onDemandLayout = 2;

struct OnDemandLibraries {
    int layout;
    std::size_t size;

    // cfitsio
    bool (*looksLikeFits)(const char* data, std::size_t size);
    image::FitsImage (*readFits)(const std::string& path);
};

// The module's entry point: the table of its functions.
extern "C" const OnDemandLibraries* tarmelovaOnDemandLibraries();
inline constexpr const char* onDemandEntryPoint = "tarmelovaOnDemandLibraries";

// The module's table, the module loaded on the first call (thread-safe).
// Throws MissingModuleError, saying what is missing, when the module cannot
// be loaded or is of another build: an installation that lacks it can still
// show and draw, but not read FITS files.
const OnDemandLibraries& onDemandLibraries();
