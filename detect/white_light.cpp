/*
 * Decides whether a FITS header marks its picture as something other than white light, returning
 * the first refusal it finds. It reads CONTENT first, then the wavelength, then the telescope and
 * instrument names. Helpers upper-case text so that matching ignores case, split names into runs
 * of letters and digits, and convert WAVELNTH into nanometres by WAVEUNIT. An accepting word in
 * CONTENT ends the search before the wavelength is read, and a visible wavelength ends it before
 * the names are read.
 */
#include "white_light.h"

#include "fixed_text.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace detect {

namespace {

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The words of a text: its runs of letters and digits.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> found;
    std::string word;
    // The appended space ends the last run so that it is pushed too; "SOHO/EIT" gives SOHO and
    // EIT.
    for (const char c : text + ' ') {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            found.push_back(word);
            word.clear();
        }
    }
    return found;
}

// The wavelength in nanometres, or nothing when the header gives none that
// can be read.
std::optional<double> nanometres(const image::FitsHeader& header)
{
    // A missing, zero, negative or NaN wavelength yields nothing, so the names decide instead.
    if (!header.wavelnth || !(*header.wavelnth > 0.0))
        return std::nullopt;
    const double value = *header.wavelnth;
    const std::string unit = upper(header.waveunit.value_or(""));
    if (unit.empty())
        return value >= 380.0 && value < 1100.0 ? value : value * 0.1;
    const struct {
        const char* name;
        double toNm;
    } units[] = {{"ANGSTROM", 0.1}, {"ANGSTROMS", 0.1}, {"A", 0.1},      {"NM", 1.0},   {"UM", 1e3},
                 {"MICRON", 1e3},   {"MICRONS", 1e3},   {"MM", 1e6},     {"CM", 1e7},   {"M", 1e9}};
    // The unit must equal a listed name once upper-cased ("A" is angstroms). An unlisted unit
    // yields nothing, as if no wavelength were given.
    for (const auto& u : units)
        if (unit == u.name)
            return value * u.toNm;
    return std::nullopt;
}

} // namespace

std::optional<WhiteLightRefusal> whiteLightRefusal(const image::FitsHeader& header)
{
    if (header.content) {
        const std::string content = upper(*header.content);
        const auto refuse = [&](NotWhiteLight kind) {
            return WhiteLightRefusal{kind, "CONTENT", *header.content};
        };
        // The refusals come before the accepting words, so "CONTINUUM MAGNETOGRAM" is refused as a
        // magnetogram.
        if (contains(content, "SYNOPTIC"))
            return refuse(NotWhiteLight::SynopticChart);
        if (contains(content, "MAGNETOGRAM") || contains(content, "MAGNETIC"))
            return refuse(NotWhiteLight::Magnetogram);
        if (contains(content, "DOPPLER") || contains(content, "VELOCITY"))
            return refuse(NotWhiteLight::Dopplergram);
        if (contains(content, "CONTINUUM") || contains(content, "INTENSITY") || contains(content, "WHITE LIGHT"))
            return std::nullopt;
        // A field that is not of light: the magnetic field's components.
        if (contains(content, "FIELD"))
            return refuse(NotWhiteLight::Magnetogram);
    }
    if (const std::optional<double> nm = nanometres(header)) {
        // Anything at 380 nm or more, infrared included, is accepted without reading the names.
        if (*nm >= 380.0)
            return std::nullopt;
        // For example, 5 Å is 0.5 nm (X-rays), 171 Å is 17.1 nm (extreme ultraviolet) and 1600 Å
        // is 160 nm (ultraviolet).
        const NotWhiteLight kind = *nm < 10.0    ? NotWhiteLight::XRays
                                   : *nm < 121.0 ? NotWhiteLight::ExtremeUltraviolet
                                                 : NotWhiteLight::Ultraviolet;
        // The reported value is the header's own number to one decimal with its unit as written,
        // not the converted nanometres.
        std::string value = measure::fixedText(*header.wavelnth, 1);
        if (header.waveunit && !header.waveunit->empty())
            value += ' ' + *header.waveunit;
        return WhiteLightRefusal{kind, "WAVELNTH", value};
    }
    const struct {
        const char* keyword;
        const std::optional<std::string>& value;
    } names[] = {{"TELESCOP", header.telescop}, {"INSTRUME", header.instrume}};
    for (const auto& name : names) {
        if (!name.value)
            continue;
        // Only whole words count, so a name merely containing "EIT" inside a longer word is not
        // refused.
        for (const std::string& word : words(upper(*name.value))) {
            const auto refuse = [&](NotWhiteLight kind) { return WhiteLightRefusal{kind, name.keyword, *name.value}; };
            if (word == "XRT" || word == "SXT")
                return refuse(NotWhiteLight::XRays);
            if (word == "EIT" || word == "EUVI" || word == "EUI" || word == "SWAP" || word == "SUVI")
                return refuse(NotWhiteLight::ExtremeUltraviolet);
            if (word == "ULTRAVIOLET")
                return refuse(NotWhiteLight::Ultraviolet);
        }
    }
    return std::nullopt;
}

} // namespace detect
