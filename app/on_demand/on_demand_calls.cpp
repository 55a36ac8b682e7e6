// The program's definitions of the calls that the module of FITS files
// holds: each loads the module on first use and calls its function.

#include "on_demand/on_demand_libraries.h"

namespace image {

bool looksLikeFits(const char* data, std::size_t size) { return onDemandLibraries().looksLikeFits(data, size); }

FitsImage readFits(const std::string& path) { return onDemandLibraries().readFits(path); }

} // namespace image
