// fits-time-fuzz: feeds fitsTime, which reads the time keywords of a FITS
// header from an untrusted file, with DATE-OBS, TIME-OBS and TIMESYS values
// made from good ones by cutting them, flipping, inserting and deleting
// characters (digits, signs, points and commas, blanks, bytes above 127),
// in the C locale and in the Czech one. Built with the address and
// undefined-behaviour sanitizers, as the measurement file's fuzz target is;
// it checks besides that whatever it returns is an instant with fields in
// range. Deterministic for a seed.
//
//   fits-time-fuzz [CASES [SEED]]
// prints how many cases ran and how many gave an instant; exits non-zero at
// the first fault.

#include "fits_time.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using Random = std::mt19937_64;

int below(Random& random, std::size_t n) { return static_cast<int>(random() % n); }

const std::string dates[] = {"2014-03-01T00:00:27.90", "2015-03-06T09:30:35Z", "2016-12-31T23:59:60.5",
                             "2015-03-06", "2015-03-06T09:30", "2011-03-19T10:54:00.3412345678901234"};
const std::string times[] = {"09:30:15.5", "23:59:60", "00:00:00.000001", ""};
const std::string scales[] = {"UTC", "TAI", "TT", "GPS", "UT1", "TDB", " tai ", ""};
const char alphabet[] = "0123456789-+:.,TZ eE\xEC\x80";

std::string mutated(Random& random, std::string text)
{
    for (int edits = below(random, 4); edits > 0; --edits) {
        const char c = alphabet[below(random, sizeof alphabet - 1)];
        const std::size_t at = text.empty() ? 0 : static_cast<std::size_t>(below(random, text.size()));
        switch (below(random, 4)) {
        case 0:
            if (!text.empty())
                text[at] = c;
            break;
        case 1:
            text.insert(at, 1, c);
            break;
        case 2:
            if (!text.empty())
                text.erase(at, 1);
            break;
        default:
            text.resize(at);
            break;
        }
    }
    return text;
}

bool inRange(const ephemeris::UtcInstant& t)
{
    return t.year >= 0 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 &&
           t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0.0 && t.second < 61.0;
}

} // namespace

int main(int argc, char** argv)
{
    const long cases = argc > 1 ? std::atol(argv[1]) : 100000;
    Random random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    const bool czech = std::setlocale(LC_ALL, "cs_CZ.UTF-8") != nullptr;
    long instants = 0;
    for (long n = 0; n < cases; ++n) {
        if (czech)
            std::setlocale(LC_ALL, n % 2 ? "cs_CZ.UTF-8" : "C");
        image::FitsHeader header;
        header.dateObs = mutated(random, dates[below(random, std::size(dates))]);
        if (below(random, 2))
            header.timeObs = mutated(random, times[below(random, std::size(times))]);
        if (below(random, 2))
            header.timesys = mutated(random, scales[below(random, std::size(scales))]);
        const image::FitsTime time = image::fitsTime(header);
        if (!time.utc)
            continue;
        ++instants;
        if (!inRange(*time.utc) || time.secondDecimals < 0 || time.secondDecimals > image::maxSecondDecimals) {
            std::fprintf(stderr, "fits-time-fuzz: case %ld (%s) gave fields out of range\n", n,
                         header.dateObs->c_str());
            return 1;
        }
    }
    std::printf("fits time fuzz: %ld cases, %ld instants%s\n", cases, instants,
                czech ? ", half of them in cs_CZ.UTF-8" : " (no Czech locale)");
    return 0;
}
