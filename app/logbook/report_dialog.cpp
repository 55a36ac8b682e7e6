/*
 * The dialog keeps its own copy of the month's observations and rebuilds the report from them
 * whenever the format box changes. showReport puts the report text in text_ and in the read-only
 * preview, and lists the lines the report leaves out. saveTo writes text_ as UTF-8, so the file
 * matches the preview. When no report can be made, text_ is emptied, the error takes the place of
 * the left-out list, and Save is disabled until a format succeeds.
 */
#include "logbook/report_dialog.h"

#include "command/command_error.h"
#include "command/error_box.h"
#include "export/save_command.h"
#include "export/save_file.h"
#include "view/named_widget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReportDialog::ReportDialog(const logbook::Month& month, std::vector<logbook::Observation> observations,
                           QWidget* parent)
    : QDialog(parent)
    , month_(month)
    , observations_(std::move(observations))
{
    setObjectName(QStringLiteral("ReportDialog"));
    setWindowTitle(QStringLiteral("Hlášení za měsíc %1").arg(QString::fromStdString(logbook::monthText(month))));
    format_ = named(new QComboBox, "format");
    // Each entry carries its ReportFormat as int data, which format() reads back, so the order of
    // entries does not matter.
    format_->addItem(QStringLiteral("AAVSO (americké relativní číslo)"), static_cast<int>(logbook::ReportFormat::aavso));
    format_->addItem(QStringLiteral("BAA Solar Section"), static_cast<int>(logbook::ReportFormat::baa));
    format_->addItem(QStringLiteral("CSV všech údajů"), static_cast<int>(logbook::ReportFormat::csv));
    auto* formatLabel = new QLabel(QStringLiteral("&Síť:"));
    formatLabel->setBuddy(format_);
    preview_ = named(new QPlainTextEdit, "preview");
    preview_->setReadOnly(true);
    // No wrapping and a fixed-width font show each line as the file will hold it.
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    leftOut_ = named(new QLabel, "leftOut");
    leftOut_->setWordWrap(true);
    // The text is selectable so that the reasons can be copied.
    leftOut_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    save_ = named(new QPushButton(QStringLiteral("&Uložit…")), "save");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The ActionRole makes Save a button that does not close the dialog; only Close, through
    // rejected, ends it.
    buttons->addButton(save_, QDialogButtonBox::ActionRole);

    auto* top = new QHBoxLayout;
    top->addWidget(formatLabel);
    top->addWidget(format_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(preview_, 1);
    layout->addWidget(leftOut_);
    layout->addWidget(buttons);
    resize(720, 480);

    connect(format_, &QComboBox::currentIndexChanged, this, &ReportDialog::showReport);
    connect(save_, &QPushButton::clicked, this, &ReportDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signals are connected after the entries are added, so this call makes the first report.
    showReport();
}

logbook::ReportFormat ReportDialog::format() const
{
    return static_cast<logbook::ReportFormat>(format_->currentData().toInt());
}

void ReportDialog::showReport()
{
    try {
        const logbook::Report report = logbook::monthReport(format(), observations_);
        // text_ is exactly what saveTo writes.
        text_ = QString::fromStdString(report.text);
        preview_->setPlainText(text_);
        QStringList left;
        for (const std::string& line : report.leftOut)
            left << QString::fromStdString(line);
        // The label is empty when nothing is left out; otherwise it shows "Vynecháno:" followed by
        // one line per item.
        leftOut_->setText(left.isEmpty() ? QString()
                                         : QStringLiteral("Vynecháno:\n") + left.join(QStringLiteral("\n")));
        save_->setEnabled(true);
    } catch (const logbook::LogbookError& e) {
        text_.clear();
        preview_->clear();
        leftOut_->setText(QString::fromStdString(e.what()));
        save_->setEnabled(false);
    }
}

QString ReportDialog::proposedName() const
{
    const QString month = QString::fromStdString(logbook::monthText(month_));
    switch (format()) {
    case logbook::ReportFormat::aavso: return QStringLiteral("aavso-%1.txt").arg(month);
    case logbook::ReportFormat::baa: return QStringLiteral("baa-%1.txt").arg(month);
    case logbook::ReportFormat::csv: return QStringLiteral("denik-%1.csv").arg(month);
    }
    // Reached only for a value outside the three formats handled above.
    return {};
}

void ReportDialog::saveTo(const QString& path) const { saveFile(path, text_.toUtf8()); }

void ReportDialog::save()
{
    // Qt's own dialog, as the program's other saves use, which asks before
    // it replaces a file.
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Uložit hlášení"), QDir(saveFolder()).filePath(proposedName()),
                                     QString(), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    try {
        saveTo(path);
        // The folder is remembered only after the file has been written.
        setSaveFolder(QFileInfo(path).absolutePath());
    } catch (const CommandError& e) {
        showError(this, e.message());
    }
}
