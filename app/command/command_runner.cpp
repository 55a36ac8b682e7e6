/*
 * Runs a window's command and shows any CommandError or other std::exception it throws in the
 * error box.
 */
#include "command/command_runner.h"

#include "command/command_error.h"
#include "command/error_box.h"

#include <exception>

bool runCommand(QWidget* window, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const CommandError& e) {
        showError(window, e.message());
    } catch (const std::exception& e) {
        // Other exceptions carry no QString, so their what() text is decoded as local 8-bit.
        showError(window, QString::fromLocal8Bit(e.what()));
    }
    return false;
}
