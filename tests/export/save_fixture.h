#pragma once

#include "export/save_command.h"
#include "find_control.h"
#include "qstring_printing.h"
#include "save_dialog_driver.h"
#include "tform1.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The program's window, shown, saving into a temporary folder of the test's
// own, and the save folder put back afterwards. Qt's file dialog keeps its
// history in the user's settings; here they go to a folder of the test's own.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        folderBefore_ = saveFolder();
        formatBefore_ = saveFormat();
        setSaveFolder(dir.path());
        setSaveFormat(ExportFormat::Pdf);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void TearDown() override
    {
        setSaveFolder(folderBefore_);
        setSaveFormat(formatBefore_);
    }

    void setDiameter(const QString& text) { findControl<QLineEdit>(form, QStringLiteral("Edit2"))->setText(text); }
    void chooseB(int b)
    {
        QTest::mouseClick(findControl<QRadioButton>(form, QStringLiteral("RadioGroup1_%1").arg(b)), Qt::LeftButton);
    }

    // Presses "Uložit…" and answers what opens.
    SaveSession pressSave(const SaveAnswer& answer)
    {
        return answerSaveDialogsDuring(
            [&] { QTest::mouseClick(findControl<QWidget>(form, QStringLiteral("ulozit")), Qt::LeftButton); }, answer);
    }

    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TForm1 form;

private:
    QTemporaryDir settings_;
    QString folderBefore_;
    ExportFormat formatBefore_ = ExportFormat::Pdf;
};

// The fields of the drawing state that a command may change.
inline void expectSameState(const grid::DrawingState& after, const grid::DrawingState& before)
{
    EXPECT_EQ(after.radius, before.radius);
    EXPECT_EQ(after.resolution, before.resolution);
    EXPECT_EQ(after.printScale, before.printScale);
    EXPECT_EQ(after.lineFactor, before.lineFactor);
}

// A file's contents, or nothing when it cannot be read.
inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(contents), contents.size());
}

// The names in a folder, hidden ones too.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
