/*
 * Runs the detector on an opened picture and turns its outcome into proposals and a Czech status
 * message. A FITS header showing a non-white-light image refuses the search before detection. A
 * detection that gave up returns no proposals. Otherwise the proposals are filtered against the
 * current measurement and counted for the message.
 */
#include "detect/spot_finding.h"

#include "spot_detector.h"
#include "white_light.h"

namespace {

// Czech plural: 1 takes `one`, 2 to 4 take `few`, and anything else takes `many`, so 0, 5 and 21
// give "0 skupin", "5 skupin" and "21 skupin".
QString counted(std::size_t n, const char* one, const char* few, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : n >= 2 && n <= 4 ? few : many));
}

// The phrases are in the form that follows "jde o" in the refusal message.
QString notWhiteLightText(detect::NotWhiteLight kind)
{
    switch (kind) {
    case detect::NotWhiteLight::Magnetogram:
        return QStringLiteral("magnetogram");
    case detect::NotWhiteLight::Dopplergram:
        return QStringLiteral("dopplergram");
    case detect::NotWhiteLight::SynopticChart:
        return QStringLiteral("synoptickou mapu");
    case detect::NotWhiteLight::Ultraviolet:
        return QStringLiteral("snímek v ultrafialovém světle");
    case detect::NotWhiteLight::ExtremeUltraviolet:
        return QStringLiteral("snímek v extrémním ultrafialovém světle");
    case detect::NotWhiteLight::XRays:
        return QStringLiteral("rentgenový snímek");
    }
    // A kind outside the listed cases gives an empty text.
    return {};
}

} // namespace

QString groupsText(std::size_t n) { return counted(n, "skupina", "skupiny", "skupin"); }
QString spotsCountText(std::size_t n) { return counted(n, "skvrna", "skvrny", "skvrn"); }

SpotFinding findSpots(const OpenedPicture& picture, const measure::SunInPicture& sun,
                      const measure::Measurement& measurement)
{
    // The header check comes first, so a refused picture costs no detection.
    if (picture.fits)
        if (const std::optional<detect::WhiteLightRefusal> no = detect::whiteLightRefusal(*picture.fits))
            return {{},
                    QStringLiteral("Skvrny nelze hledat: podle hlavičky FITS (%1 = „%2“) jde o %3, ne o snímek "
                                   "v bílém světle.")
                        .arg(QString::fromStdString(no->keyword), QString::fromStdString(no->value),
                             notWhiteLightText(no->kind))};
    const detect::Detection found = detect::detectSpots(picture.raster, sun);
    if (found.overwhelmed)
        return {{},
                QStringLiteral("Hledání skvrn vzdáno: tmavá vyšla víc než čtvrtina disku. Snímek asi není v bílém "
                               "světle, nebo disk Slunce neleží tam, kde je na snímku.")};
    // The proposals come from detect::proposalsFor against the measurement, so spots already
    // measured are not proposed again.
    SpotFinding finding{detect::proposalsFor(found, measurement), {}};
    // The spot count is summed over all proposals for the message.
    std::size_t spots = 0;
    for (const detect::Proposal& p : finding.proposals)
        spots += p.spots.size();
    // No proposals can mean nothing was found or that everything found is already measured;
    // found.groups tells these apart.
    if (finding.proposals.empty())
        finding.message = found.groups.empty()
                              ? QStringLiteral("Na disku se nenašla žádná skvrna.")
                              : QStringLiteral("Nalezené skvrny už jsou změřené: nic nového se nenavrhuje.");
    else
        finding.message = QStringLiteral("Návrhy: %1, %2. Klepnutím na obrys nebo řádek návrh vyberete; Enter "
                                         "jej přijme, Delete odmítne.")
                              .arg(groupsText(finding.proposals.size()), spotsCountText(spots));
    return finding;
}
