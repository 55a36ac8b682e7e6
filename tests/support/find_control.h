#pragma once

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// A control of a window by its name; a missing one fails the test.
template <class W>
W* findControl(QWidget& window, const QString& name)
{
    W* w = window.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}
