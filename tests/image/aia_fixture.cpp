/*
 * Builds, anew on each call, the header keywords of a 128 x 128 solar picture: name and value
 * pairs giving its time, pixel scale, reference pixel and the Sun's and observer's positions.
 */
#include "aia_fixture.h"

namespace aia_fixture {

std::vector<fits_files::Key> aia171Keys()
{
    // The expected observer position and longitudes in the header were derived from exactly these
    // values, so changing any of them moves those constants.
    return {
        {"DATE-OBS", std::string("2011-02-15T00:00:00.34")},
        {"CTYPE1", std::string("HPLN-TAN")},
        {"CTYPE2", std::string("HPLT-TAN")},
        {"CUNIT1", std::string("arcsec")},
        {"CUNIT2", std::string("arcsec")},
        {"CDELT1", 19.183648},
        {"CDELT2", 19.183648},
        {"CRPIX1", 64.5},
        {"CRPIX2", 64.5},
        {"CRVAL1", -4.532172209851069},
        {"CRVAL2", 2.865574805180813},
        {"CROTA2", 0.019413},
        {"RSUN_OBS", 971.812597},
        {"RSUN_REF", 696000000.0},
        {"DSUN_OBS", 147724815128.0},
        {"HAEX_OBS", -122148412622.47},
        {"HAEY_OBS", 83080597874.92},
        {"HAEZ_OBS", -23561780.5},
        {"HGLN_OBS", 0.0},
        {"HGLT_OBS", -6.820544},
        {"CRLN_OBS", 22.814522},
        {"CRLT_OBS", -6.820544},
    };
}

} // namespace aia_fixture
