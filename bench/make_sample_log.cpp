// make-sample-log: writes a made-up log of many years (sample_log.h) into a
// new log file, for looking at the plots and for the benchmarks' figures.
//
// usage: make-sample-log FILE [FIRST-YEAR YEARS]   (default 1965 60)

#include "logbook_store.h"
#include "sample_log.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: make-sample-log FILE [FIRST-YEAR YEARS]\n";
        return 2;
    }
    if (std::filesystem::exists(argv[1])) {
        std::cerr << "make-sample-log: " << argv[1] << " exists already\n";
        return 2;
    }
    const int first = argc == 4 ? std::atoi(argv[2]) : 1965;
    const int years = argc == 4 ? std::atoi(argv[3]) : 60;
    try {
        logbook::Logbook log(argv[1]);
        const auto observations = sample_log::observations(first, years, 1965);
        std::size_t groups = 0;
        for (const auto& o : observations)
            groups += o.groups.size();
        log.importObservations(observations);
        std::cout << observations.size() << " days, " << groups << " groups\n";
    } catch (const logbook::LogbookError& e) {
        std::cerr << "make-sample-log: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
