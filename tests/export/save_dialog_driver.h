#pragma once

// Driving the save command's dialogs as a user would: the save dialog, the
// question before a file is replaced, and the error box.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// How to answer the save dialog.
struct SaveAnswer {
    std::optional<QString> filter; // chosen first, from the list by keyboard
    std::optional<QString> name;   // then typed over the proposal
    bool save = true;              // Save, or Cancel
    bool replace = true;           // the answer when asked to replace a file
};

// Choosing the filter, if one is given, typing the name and pressing Save;
// a file of that name is replaced or kept when the dialog asks.
SaveAnswer saveAs(const QString& name, std::optional<QString> filter = {}, bool replace = true);
// Pressing Save on the name the dialog proposes.
SaveAnswer saveProposal();
// Pressing Cancel.
SaveAnswer cancelSaving();

struct SaveDialogSeen {
    QString title;
    QString folder;   // the folder it opened in
    QString proposal; // the name it proposed
    QStringList filters;
    QString filter; // the filter chosen when it opened
};

struct MessageSeen {
    QString title;
    QString text;
};

// What opened while an action ran.
struct SaveSession {
    std::vector<SaveDialogSeen> dialogs;
    std::vector<MessageSeen> questions;  // before replacing a file
    std::vector<MessageSeen> errorBoxes; // closed with OK
};

// Runs an action, answering every dialog that opens meanwhile: a save dialog
// as the answer says (a dialog that comes up again after the answer, as it
// does when the user keeps a file, is cancelled), the question before
// replacing a file as the answer says, and error boxes with OK. Any other
// dialog fails the test and is closed.
SaveSession answerSaveDialogsDuring(const std::function<void()>& action, const SaveAnswer& answer);
