#pragma once

// The C library's locale for the length of a scope, as a Qt program has it
// on a Czech desktop (QCoreApplication calls setlocale(LC_ALL, "")): there
// strtod and printf take and write a decimal comma.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

class ScopedCLocale {
public:
    explicit ScopedCLocale(const char* name)
        : previous_(std::setlocale(LC_ALL, nullptr))
    {
        const bool set = std::setlocale(LC_ALL, name) != nullptr;
        EXPECT_TRUE(set) << "the locale " << name << " is not installed (scripts/test.sh generates cs_CZ.UTF-8)";
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    std::string previous_;
};

// The locales every reader and writer of numbers is tested in: the C
// locale, and the Czech one with its decimal comma.
inline constexpr const char* numberLocales[] = {"C", "cs_CZ.UTF-8"};
