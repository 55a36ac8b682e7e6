#pragma once

// Finding and loading the program's modules.
//
// The libraries that only printing and files need (libcups, libqpdf,
// libexiv2, cfitsio) bring some forty shared objects with them (TLS,
// Kerberos, LDAP, zeroconf, curl), which would otherwise be mapped and
// relocated at every start before the window appears. So the program's
// calls into them live in modules of their own, one for each concern, each
// loaded with its libraries the first time one of its calls is made (see
// seam.h). An installation that lacks a module, or whose module cannot be
// loaded, still shows and draws; what needs the module says so.

#include "command/command_error.h"
#include "on_demand/seam.h"

#include <filesystem>
#include <vector>

// A module: its file and, in Czech, what cannot be done without it.
struct OnDemandModule {
    const char* file;    // as installed, such as "tarmelova-printing.so"
    const char* without; // such as "tisk není možný"
};

// A module that is missing, cannot be loaded or belongs to another build of
// the program. Its message, in Czech, names the module and what cannot be
// done without it.
class MissingModuleError : public CommandError {
public:
    using CommandError::CommandError;
};

// The folders where the modules are looked for, in order: the one beside
// the program, as `cmake --install` puts them (lib/tarmelova-sit beside
// bin), which the build tree repeats for the program and the tools; then,
// for a program of the build tree alone (its tests and benchmarks, which lie
// deeper), the build tree's own. An installed program, or a copy of the
// build's programs elsewhere, never loads a build tree's modules.
std::vector<std::filesystem::path> moduleFolders();

// The module's file in the first of moduleFolders() that holds it; nothing
// when none does.
std::filesystem::path findModule(const char* file);

// Loads the module (for good: its functions are called until the program
// ends) and returns the table that its entry point gives, once its head
// matches `head`. Throws MissingModuleError when the module is not found,
// cannot be loaded, or has no such entry point or another table.
const void* loadSeamTable(const OnDemandModule& module, const char* entryPoint, SeamTableHead head);
