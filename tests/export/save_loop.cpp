// save-loop: saves a file again and again through the program's atomic save,
// for the test that kills a save halfway. Each save writes the next
// generation of the file (generation_contents.h), announced on stdout before
// it starts ("begin N") and after it has ended ("saved N"), so that the test
// knows where the program stands without waiting for a fixed time.
//
// usage: save-loop FILE BYTES FIRST-GENERATION
// It stops after a thousand saves, or when stdout is gone.

#include "command/command_error.h"
#include "export/save_file.h"
#include "generation_contents.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: save-loop FILE BYTES FIRST-GENERATION\n";
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const qsizetype size = std::atoll(argv[2]);
    const int first = std::atoi(argv[3]);
    for (int generation = first; generation < first + 1000; ++generation) {
        const QByteArray contents = generation_contents::contents(generation, size);
        if (std::printf("begin %d\n", generation) < 0 || std::fflush(stdout) != 0)
            return 1;
        try {
            saveFile(path, contents);
        } catch (const CommandError& e) {
            std::cerr << "save-loop: " << e.what() << '\n';
            return 1;
        }
        if (std::printf("saved %d\n", generation) < 0 || std::fflush(stdout) != 0)
            return 1;
    }
    return 0;
}
