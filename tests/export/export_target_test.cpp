// Which file and format a name typed in the save dialog leads to.

#include "export/export_target.h"
#include "qstring_printing.h"

#include <gtest/gtest.h>

// An SVG's name keeps the background of the SVG filter chosen.
TEST(ExportTargetTest, TheNamesSuffixDecidesTheFormatAndANameWithoutOneGetsTheFilters)
{
    // Each row pairs a typed name and the filter chosen in the dialog with the path and format
    // that exportTarget is expected to return.
    struct Row {
        const char* name;
        const char* typed;
        ExportFormat filter;
        // Expected path: a name without a PDF or SVG suffix gets the filter's suffix appended, so
        // "/d/sit.v2" under an SVG filter becomes "/d/sit.v2.svg".
        const char* path;
        // Expected format: a .pdf or .svg suffix wins in any letter case, and the transparent SVG
        // filter survives only when the suffix is SVG or missing.
        ExportFormat format;
    };
    const Row rows[] = {
        {"PDF name, PDF filter", "/d/sit.pdf", ExportFormat::Pdf, "/d/sit.pdf", ExportFormat::Pdf},
        {"PDF name, SVG filter", "/d/sit.pdf", ExportFormat::Svg, "/d/sit.pdf", ExportFormat::Pdf},
        {"SVG name, PDF filter", "/d/sit.svg", ExportFormat::Pdf, "/d/sit.svg", ExportFormat::Svg},
        {"suffix in capitals", "/d/SIT.Svg", ExportFormat::Pdf, "/d/SIT.Svg", ExportFormat::Svg},
        {"no suffix, PDF filter", "/d/sit", ExportFormat::Pdf, "/d/sit.pdf", ExportFormat::Pdf},
        {"no suffix, SVG filter", "/d/sit", ExportFormat::Svg, "/d/sit.svg", ExportFormat::Svg},
        {"another suffix is kept", "/d/sit.v2", ExportFormat::Svg, "/d/sit.v2.svg", ExportFormat::Svg},
        {"a suffix only in the folder's name", "/d.pdf/sit", ExportFormat::Svg, "/d.pdf/sit.svg", ExportFormat::Svg},
        {"no suffix, transparent SVG filter", "/d/sit", ExportFormat::TransparentSvg, "/d/sit.svg",
         ExportFormat::TransparentSvg},
        {"SVG name, transparent SVG filter", "/d/sit.SVG", ExportFormat::TransparentSvg, "/d/sit.SVG",
         ExportFormat::TransparentSvg},
        {"PDF name, transparent SVG filter", "/d/sit.pdf", ExportFormat::TransparentSvg, "/d/sit.pdf",
         ExportFormat::Pdf},
    };
    for (const Row& row : rows) {
        // Names the failing row in the test output, since all rows run in one test.
        SCOPED_TRACE(row.name);
        const ExportTarget target = exportTarget(QString::fromLatin1(row.typed), row.filter);
        EXPECT_EQ(target.path, QString::fromLatin1(row.path));
        EXPECT_EQ(target.format, row.format);
    }
}
