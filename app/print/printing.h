#pragma once

#include "paint/paper.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

// What the print command says when it cannot print, in the language of the
// window that prints.
struct PrintTexts {
    QString noPrinter;      // no printer is installed at all
    QString invalidPrinter; // the printer cannot take a page
    QString inProgress;     // the printer is in the middle of a job already
    QString refusedJob;     // the service refused the job: %1 is its reason
};

// The main window's messages, in English, kept as they have always been
// ("There is no default printer currently selected").
const PrintTexts& mainWindowPrintTexts();

// Every other window's, in Czech.
const PrintTexts& czechPrintTexts();

// The print command of the program's windows. It owns the program's one
// printer, made at the first print command (so that starting the program
// costs nothing for printing) and kept while its owner lives, so that the
// printer and settings chosen in the dialog stay chosen for the next print.
// The main window owns it; another window prints its own drawing through the
// same object by reference.
class Printing {
public:
    Printing();
    ~Printing();
    Printing(const Printing&) = delete;
    Printing& operator=(const Printing&) = delete;

    // Lets the user choose a printer and its settings in the print dialog,
    // then prints the layout's drawing on one page from the corner of the
    // printable area, asking first when the drawing does not fit it. Returns
    // the resolution printed at, or nothing when the user cancelled the
    // dialog or went back at the question; the printer is then as it was.
    // Throws CommandError when printing fails, saying why in `texts` where
    // they say it; the printing service has not taken the job then.
    //
    // The printing service is asked with a deadline before the printers are
    // listed, when the dialog's choice is taken and before the job is sent
    // and while the job is sent (see print_service.h). When it does not
    // answer, has ended or has lost the chosen printer before the job, this
    // throws CommandError saying so, and the printer is as it was at the
    // start of the next print command: putting it back may have to ask the
    // service. Throws MissingModuleError when the module of printing is
    // missing.
    std::optional<std::int32_t> print(QWidget* parent, const PaperLayout& layout,
                                      const PrintTexts& texts = czechPrintTexts());

    // The printer; null before the first print command. For the tests, which
    // check the settings a print command left on it; the windows never need
    // it.
    QPrinter* printer() const { return printer_.get(); }

private:
    struct Choice;

    std::unique_ptr<QPrinter> printer_;
    // What to put back into the printer before the next print command.
    std::unique_ptr<Choice> choiceToRestore_;
};

// Prints the layout's drawing on one page of a printer that has been chosen
// and set up already, without the dialog or the question. Returns the
// resolution printed at; throws CommandError as Printing::print does, also
// when the printing service does not answer in time.
std::int32_t printPage(QPrinter& printer, const PaperLayout& layout, const PrintTexts& texts = czechPrintTexts());
