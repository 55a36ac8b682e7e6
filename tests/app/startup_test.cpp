// What the window leaves alone until it is asked to print: making and showing
// it loads no print support (which would connect to the printing service and
// read its settings) and makes no printer.

#include "tform1.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Whether a Qt print support plugin is mapped into this process.
bool printSupportPluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    return maps.readAll().contains("/plugins/printsupport/");
}

} // namespace

TEST(StartupTest, TheWindowLoadsNoPrintSupportBeforeTheFirstPrint)
{
    ASSERT_FALSE(printSupportPluginLoaded());
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(printSupportPluginLoaded());
    EXPECT_EQ(form.printing().printer(), nullptr);
}
