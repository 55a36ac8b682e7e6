/*
 * A non-native QFileDialog that offers one filter per format and rewrites the proposed name's
 * suffix when the filter changes. In accept() it resolves the typed name through exportTarget,
 * asks before replacing an existing file, and stores the result for target().
 */
#include "export/save_dialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

SaveDrawingDialog::SaveDrawingDialog(QWidget* parent, const QString& folder, const QString& baseName,
                                     ExportFormat format)
    : QFileDialog(parent)
{
    setWindowTitle(QStringLiteral("Uložit kresbu"));
    // The question before replacing a file is asked in accept(), about the
    // name with its suffix.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters({exportFilter(ExportFormat::Pdf), exportFilter(ExportFormat::Svg),
                    exportFilter(ExportFormat::TransparentSvg)});
    selectNameFilter(exportFilter(format));
    setDirectory(folder);
    // For example, baseName "sit" with the Svg format proposes "sit.svg" under the "SVG (*.svg)"
    // filter.
    selectFile(baseName + suffixOf(format));
    connect(this, &QFileDialog::filterSelected, this, &SaveDrawingDialog::filterChosen);
}

void SaveDrawingDialog::filterChosen(const QString& filter)
{
    // Only a name in the folder shown: one typed with a folder of its own
    // is left as the user typed it.
    const QStringList files = selectedFiles();
    if (files.size() != 1)
        return;
    const QFileInfo typed(files.front());
    if (typed.isDir() || typed.absolutePath() != directory().absolutePath())
        return;
    const QString name = typed.fileName();
    const QString suffix = suffixOf(formatOfFilter(filter));
    // Only the two distinct suffixes are tried. For example, "plan.pdf" becomes "plan.svg" under
    // either SVG filter, while switching between the two SVG filters changes nothing.
    for (const ExportFormat other : {ExportFormat::Pdf, ExportFormat::Svg}) {
        const QString otherSuffix = suffixOf(other);
        if (otherSuffix != suffix && name.endsWith(otherSuffix, Qt::CaseInsensitive)) {
            selectFile(name.chopped(otherSuffix.size()) + suffix);
            return;
        }
    }
}

void SaveDrawingDialog::accept()
{
    const QStringList files = selectedFiles();
    // A folder's name, or none: the dialog opens the folder.
    if (files.size() != 1 || QFileInfo(files.front()).isDir()) {
        QFileDialog::accept();
        return;
    }
    // The chosen filter matters only for an SVG's background and for a name without ".pdf" or
    // ".svg", which gets that filter's suffix.
    const ExportTarget target = exportTarget(files.front(), formatOfFilter(selectedNameFilter()));
    const QFileInfo existing(target.path);
    // The question is about the path with its suffix: typing "plan" under PDF asks about
    // "plan.pdf". Declining returns without accepting, so the dialog stays open.
    if (existing.exists() && !existing.isDir() && !replaceConfirmed(target.path))
        return;
    target_ = target;
    QFileDialog::accept();
}

bool SaveDrawingDialog::replaceConfirmed(const QString& path)
{
    QMessageBox question(QMessageBox::Warning, windowTitle(),
                         QStringLiteral("Soubor „%1“ už existuje.\nChcete ho nahradit?").arg(QFileInfo(path).fileName()),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Nahradit"));
    question.button(QMessageBox::No)->setText(QStringLiteral("Zrušit"));
    // No is the default, so pressing Enter keeps the existing file.
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}
