/*
 * Answers the first --help or --version on the command line before any other argument is looked
 * at, and builds the version line from the package's name and version.
 */
#include "help_and_version.h"

#include "program_version.h"

#include <cstdio>

std::string versionLine(std::string_view program)
{
    if (program == programPackage)
        return std::string(programNameAndVersion);
    return std::string(program) + " (" + std::string(programPackage) + ") " + std::string(programVersion);
}

std::optional<int> answerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view help)
{
    // Starts at 1, which skips the program's own name in argv[0].
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string text;
        if (argument == "--help")
            text = help;
        else if (argument == "--version")
            text = versionLine(program) + '\n';
        else
            continue;
        std::fwrite(text.data(), 1, text.size(), stdout);
        // The flush and the error check make a failed write return status 1 rather than 0.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return std::nullopt;
}
