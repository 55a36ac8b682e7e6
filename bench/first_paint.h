#pragma once

class QWidget;

// For the start-up measurements: once the window's first paint on screen has
// been flushed to the X server and the server has handled it, prints
// "first-paint NANOSECONDS" with the CLOCK_MONOTONIC reading of that moment
// to standard output and quits the application. Call before the window is
// shown; needs Qt's xcb platform.
void reportFirstPaint(QWidget& window);
