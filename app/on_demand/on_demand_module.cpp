// The entry point of the module that holds the program's calls into cfitsio
// (see on_demand_libraries.h).

#include "on_demand/on_demand_libraries.h"

extern "C" __attribute__((visibility("default"))) const OnDemandLibraries* tarmelovaOnDemandLibraries()
{
    static const OnDemandLibraries table{
        .layout = onDemandLayout,
        .size = sizeof(OnDemandLibraries),
        .looksLikeFits = &image::looksLikeFits,
        .readFits = &image::readFits,
    };
    return &table;
}
