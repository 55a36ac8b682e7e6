// The entry point of the module that holds the program's calls into libcups,
// libqpdf and libexiv2 (see on_demand_libraries.h).

#include "on_demand/on_demand_libraries.h"

#include "export/pdf_print_scaling.h"
#include "print/cups_job.h"
#include "sheets/pdf_join.h"

extern "C" __attribute__((visibility("default"))) const OnDemandLibraries* tarmelovaOnDemandLibraries()
{
    static const OnDemandLibraries table{
        .layout = onDemandLayout,
        .size = sizeof(OnDemandLibraries),
        .withPrintScalingNone = &withPrintScalingNone,
        .withPagesAppended = &withPagesAppended,
        .askPrintService = &askPrintService,
        .requireAnswer = &requireAnswer,
        .serviceRefusal = &serviceRefusal,
        .sentThroughService = &sentThroughService,
        .requestTrueSize = &requestTrueSize,
        .forgetServiceStatus = &forgetServiceStatus,
        .requireJobTaken = &requireJobTaken,
        .exifTime = &image::exifTime,
    };
    return &table;
}
