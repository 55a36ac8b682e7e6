// When the modules are loaded, and what becomes of a module's failure.

#include "command/command_error.h"
#include "export/pdf_print_scaling.h"
#include "qstring_printing.h"
#include "sheets/pdf_join.h"
#include "tform1.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray onePagePdf()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawLine(0, 0, 100, 100);
    painter.end();
    return pdf;
}

} // namespace

// The modules, and the libraries behind them, are loaded on the first use
// of each: the window's start needs none of them.
TEST(ModuleUse, TheWindowStartsWithoutAnyModuleOrTheLibrariesBehindThem)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* file : {"tarmelova-printing.so", "tarmelova-pdf.so", "tarmelova-photo-time.so", "libqpdf.so",
                             "libexiv2.so", "libcfitsio.so"})
        EXPECT_FALSE(mapped.contains(file)) << file;
}

// qpdf's exception, thrown in the module, comes back through the seam as
// the message of the program's own error.
TEST(ModuleUse, WhatAModuleFailsAtComesBackAsAMessage)
{
    const struct {
        const char* name;
        std::function<void()> call;
    } rows[] = {
        {"marking a document that is no PDF", [] { withPrintScalingNone("not a PDF"); }},
        {"joining a part that is no PDF", [] { withPagesAppended(onePagePdf(), {onePagePdf(), "not a PDF"}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.call();
            ADD_FAILURE() << "no error";
        } catch (const CommandError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("PDF nelze dokončit: "))) << e.message().toStdString();
            EXPECT_GT(e.message().size(), 20) << "qpdf's reason is given";
        }
    }
}
