#pragma once

#include <QString>

// Gives a widget the object name by which tests and the window's own code
// find it, and returns it, so that a control is made and named in one
// expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
