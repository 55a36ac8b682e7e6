#pragma once

class QApplication;

// What the program sets up on its application object before it makes its
// window.
void prepareApplication(QApplication& app);
