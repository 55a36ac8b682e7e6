#pragma once

#include "logbook_store.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTableWidget;

// "Průběh skupiny N": a group's passage across the disk as the log keeps
// it, a row for each day it was seen (date and UT, location, latitude, CMD,
// Carrington longitude, spots, area and class where measured), and, for a
// group that came back after a rotation, the group it returns from.
class GroupPassageDialog : public QDialog {
    Q_OBJECT

public:
    // The passage's days in their order (Logbook::groupPassage), and the
    // number of the group it returns from, 0 for none.
    GroupPassageDialog(const std::vector<logbook::PassageDay>& days, int returnsFromNumber,
                       QWidget* parent = nullptr);

private:
    QLabel* summary_ = nullptr;
    QTableWidget* days_ = nullptr;
};
