#pragma once

// That a PDF the program wrote names the version that wrote it, in its
// document information: as its creator ("Tarmelová síť 1.0.0") and first in
// its producer, before Qt's writer ("tarmelova-sit 1.0.0 (Qt 6.4.2)").

#include "program_version.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>

inline void expectMadeByThisVersion(QPDF& document)
{
    QPDFObjectHandle info = document.getTrailer().getKey("/Info");
    ASSERT_TRUE(info.isDictionary());
    QPDFObjectHandle creator = info.getKey("/Creator");
    QPDFObjectHandle producer = info.getKey("/Producer");
    ASSERT_TRUE(creator.isString() && producer.isString());
    const std::string version(programVersion);
    EXPECT_EQ(creator.getUTF8Value(), "Tarmelová síť " + version);
    EXPECT_EQ(producer.getUTF8Value().rfind("tarmelova-sit " + version + " (Qt 6.", 0), 0u) << producer.getUTF8Value();
}
