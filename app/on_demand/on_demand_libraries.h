#pragma once

// The program's calls into the libraries that only printing and files need:
// libcups (the print service and its jobs), libqpdf (marking and joining
// PDF documents) and libexiv2 (the times in photos). With the libraries they pull in (TLS, Kerberos, LDAP, zeroconf,
// curl) they are some forty shared objects, which would otherwise be mapped
// and relocated at every start before the window appears. They live in a
// module of their own, loaded with its libraries the first time one of
// these calls is made; the functions keep their declarations in their own
// headers and the program's definitions forward through this table.

#include "exif_time.h"
#include "print/print_service.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

class QPrinter;

// Raised whenever the table's layout changes, so that a program never calls
// through the table of a module built from other sources.
inline constexpr int onDemandLayout = 2;

struct OnDemandLibraries {
    int layout;
    std::size_t size;

    // libqpdf
    QByteArray (*withPrintScalingNone)(const QByteArray& pdf);
    QByteArray (*withPagesAppended)(const QByteArray& first, const QByteArray& second);
    // libcups
    PrintServiceReply (*askPrintService)();
    void (*requireAnswer)(const PrintServiceReply& reply);
    std::optional<QString> (*serviceRefusal)(const PrintServiceReply& reply, const QString& printer);
    bool (*sentThroughService)(const QPrinter& printer);
    void (*requestTrueSize)(QPrinter& printer);
    void (*forgetServiceStatus)();
    void (*requireJobTaken)(const QPrinter& printer);
    // libexiv2
    std::optional<image::CameraTime> (*exifTime)(const unsigned char* data, std::size_t size);
};

// The module's entry point: the table of its functions.
extern "C" const OnDemandLibraries* tarmelovaOnDemandLibraries();
inline constexpr const char* onDemandEntryPoint = "tarmelovaOnDemandLibraries";

// The module's table, the module loaded on the first call (thread-safe).
// Throws CommandError, saying what is missing, when the module cannot be
// loaded or is of another build: an installation that lacks it can still
// show and draw, but neither print nor read and write these files.
const OnDemandLibraries& onDemandLibraries();
