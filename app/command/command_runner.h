#pragma once

#include <functional>

class QWidget;

// Runs a command of a window; a CommandError or another exception it throws
// goes to the error box over the window. Returns whether it succeeded.
bool runCommand(QWidget* window, const std::function<void()>& command);
