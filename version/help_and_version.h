#pragma once

// --help and --version, which the program and every tool answer alike,
// before they read the rest of their command line (and before the program
// opens a window): help2man makes their manual pages from these answers.

#include <optional>
#include <string>
#include <string_view>

// The line --version prints, without its line end: "tarmelova-sit 1.0.0"
// for the program itself (`program` is programPackage), and for a tool
// "sun-measure (tarmelova-sit) 1.0.0", its name and the package it comes
// with.
std::string versionLine(std::string_view program);

// Given the command line and the program's name and help text, answers the
// first --help or --version among the arguments: the help text, or the
// version line and a line end, on stdout. Returns the exit status then, 0,
// or 1 when stdout could not be written; nothing when neither option is
// there.
std::optional<int> answerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view help);
