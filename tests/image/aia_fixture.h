#pragma once

// The header of a real observatory picture, for the tests of what the
// program derives from an observer away from the Earth's centre.

#include "fits_files.h"

#include <vector>

namespace aia_fixture {

// The keywords that time and place the Sun and its observer in
// aia_171_level1.fits (SDO/AIA 171 Å, 2011-02-15 00:00:00.34 UTC, 128 x 128
// pixels of 19.18 arcsec, BITPIX -64), copied from SunPy 4.1's test data
// (data/test/aia_171_level1.fits in its package, python3-sunpy in Debian
// 12). SDO writes HGLN_OBS as 0.0 and CRLN_OBS without the light travel
// time; its position HAE[XYZ]_OBS is the observer's true one.
std::vector<fits_files::Key> aia171Keys();
inline constexpr long aia171Side = 128;

// What SunPy 4.1 derives from that header at DATE-OBS (UTC): the
// observer's Stonyhurst position from HAE[XYZ]_OBS (as its AIAMap takes
// it), the Carrington longitude of the disk's centre seen from there (the
// map's carrington_longitude), and the same from HGLN_OBS, HGLT_OBS and
// DSUN_OBS alone (as its generic map takes a header).
inline constexpr double sunpyObserverLonDeg = -0.013099724657706702;
inline constexpr double sunpyObserverLatDeg = -6.82192307471044;
inline constexpr double sunpyL0Deg = 22.732684319652584;
inline constexpr double sunpyL0FromStonyhurstDeg = 22.74578404431029;

} // namespace aia_fixture
