// A module that is missing, cannot be loaded or belongs to another build:
// every entry point that needs it says so in Czech, naming the module and
// what cannot be done without it, and the tools end with status 2; nothing
// ends the program. The programs run as copies in a temporary folder laid
// out as the build and an installation are (the programs in bin/, the
// modules in lib/tarmelova-sit/ beside it), where one module is damaged; a
// copy outside the build tree looks for its modules there alone.
//
// The window's entry points run in a copy of this test program: the tests
// InsideACopy.* do their work only where the test ModuleDamage runs them,
// and print the messages they saw for it to check.

#include "command/command_error.h"
#include "export/save_command.h"
#include "find_control.h"
#include "on_demand/module_loading.h"
#include "picture_opening.h"
#include "qstring_printing.h"
#include "save_dialog_driver.h"
#include "tform1.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// Set in the environment of a copy of this program that ModuleDamage runs.
constexpr char copyMarker[] = "TARMELOVA_ON_DEMAND_TEST_COPY";
// What a copy prints before each message it saw.
const QString messageMark = QStringLiteral("message: ");

const char* const allModules[] = {"tarmelova-printing.so", "tarmelova-pdf.so", "tarmelova-photo-time.so"};

enum class Damage {
    Missing,     // not there
    NotALibrary, // a file of text under its name
    OtherModule, // another module's file under its name
};

fs::path thisProgram() { return fs::canonical("/proc/self/exe"); }

// A copy of the build's layout in a temporary folder: programs in bin/, and
// every module in the folder beside it where the program looks first, but
// one damaged.
class DamagedLayout {
public:
    DamagedLayout(const char* module, Damage damage)
    {
        EXPECT_TRUE(dir_.isValid());
        const fs::path root = dir_.path().toStdString();
        bin_ = root / "bin";
        fs::create_directories(bin_);
        // Where a program in bin/ looks: the build's program looks there
        // from its own folder, which is no deeper in the build tree than
        // bin/ is in the copy.
        const fs::path self = thisProgram().parent_path();
        const fs::path modules = bin_ / moduleFolders().front().lexically_relative(self);
        fs::create_directories(modules);
        for (const char* name : allModules) {
            const fs::path built = findModule(name);
            EXPECT_FALSE(built.empty()) << "the build has no " << name;
            if (name != std::string_view(module))
                fs::copy_file(built, modules / name);
        }
        switch (damage) {
        case Damage::Missing:
            break;
        case Damage::NotALibrary: {
            QFile file(QString::fromStdString((modules / module).string()));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a library\n");
            break;
        }
        case Damage::OtherModule:
            fs::copy_file(findModule(std::string_view(module) == allModules[0] ? allModules[1] : allModules[0]),
                          modules / module);
            break;
        }
    }

    // Copies a program of the build into bin/; returns the copy.
    QString program(const fs::path& built) const
    {
        const fs::path copy = bin_ / built.filename();
        fs::copy_file(built, copy, fs::copy_options::overwrite_existing);
        return QString::fromStdString(copy.string());
    }

    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    fs::path bin_;
};

struct Ran {
    int status = -1;
    QString output; // standard output and error together
};

Ran run(const QString& program, const QStringList& args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(copyMarker), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not end";
    }
    const Ran result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                     QString::fromUtf8(process.readAll())};
    return result;
}

QString writePhoto(const QString& path)
{
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkYellow);
    EXPECT_TRUE(photo.save(path, "JPEG"));
    return path;
}

// The messages seen while an action ran, each error box closed with OK.
// Saving answers its dialog with the file's name.
std::vector<QString> messagesDuring(const std::function<void()>& action, const QString& saveAs = QStringLiteral("x"))
{
    std::vector<QString> messages;
    for (const MessageSeen& box : answerSaveDialogsDuring(action, ::saveAs(saveAs)).errorBoxes)
        messages.push_back(box.text);
    return messages;
}

void printForTheTest(const std::vector<QString>& messages)
{
    for (const QString& message : messages)
        std::cout << messageMark.toStdString() << message.toStdString() << '\n';
}

} // namespace

// What the copies of the programs say and how they end, for each damage.
TEST(ModuleDamage, EveryEntryPointThatNeedsTheModuleSaysWhatIsMissingAndTheToolsEndWithStatusTwo)
{
    const QString missingPhotoTime = QStringLiteral("Chybí modul tarmelova-photo-time.so ve složce");
    const QString withoutPhotoTime = QStringLiteral("; čas fotografie nelze přečíst.");
    struct Row {
        const char* name;
        const char* module;
        Damage damage;
        fs::path program; // of the build
        // Its arguments, given the damaged layout.
        std::function<QStringList(const DamagedLayout&)> args;
        int status;
        QString says;    // in a line of the output
        QString saysEnd; // at the end of that line
    };
    const auto sheets = [](const DamagedLayout& layout) {
        return QStringList{"--from", "2027-01-01", "--to", "2027-01-02", "--time", "10:00", "--diameter", "100",
                           "-o",     layout.file(QStringLiteral("sheets.pdf"))};
    };
    const auto measure = [](const DamagedLayout& layout) {
        return QStringList{"--image", writePhoto(layout.file(QStringLiteral("photo.jpg")))};
    };
    const auto inside = [](const char* test) {
        return [test](const DamagedLayout&) { return QStringList{QStringLiteral("--gtest_filter=InsideACopy.%1").arg(test)}; };
    };
    const Row rows[] = {
        {"grid-sheets without the module of PDF files", "tarmelova-pdf.so", Damage::Missing, GRID_SHEETS, sheets, 2,
         QStringLiteral("grid-sheets: Chybí modul tarmelova-pdf.so ve složce"),
         QStringLiteral("; soubor PDF nelze dokončit")},
        {"grid-sheets, the module of PDF files no library", "tarmelova-pdf.so", Damage::NotALibrary, GRID_SHEETS,
         sheets, 2, QStringLiteral("grid-sheets: Modul tarmelova-pdf.so nelze načíst ("),
         QStringLiteral("; soubor PDF nelze dokončit")},
        {"sun-measure without the module of photo times", "tarmelova-photo-time.so", Damage::Missing, SUN_MEASURE,
         measure, 2, QStringLiteral("sun-measure: ") + missingPhotoTime, QStringLiteral("; čas fotografie nelze přečíst")},
        {"sun-measure, another module as the module of photo times", "tarmelova-photo-time.so", Damage::OtherModule,
         SUN_MEASURE, measure, 2, QStringLiteral("sun-measure: Modul „"),
         QStringLiteral("tarmelova-photo-time.so“ patří k jiné verzi programu; čas fotografie nelze přečíst")},
        {"opening a photo in the window without the module of photo times", "tarmelova-photo-time.so",
         Damage::Missing, thisProgram(), inside("OpensAPhoto"), 0, messageMark + missingPhotoTime,
         withoutPhotoTime},
        {"printing without the module of printing", "tarmelova-printing.so", Damage::Missing, thisProgram(),
         inside("Prints"), 0, messageMark + QStringLiteral("Chybí modul tarmelova-printing.so ve složce"),
         QStringLiteral("; tisk není možný.")},
        {"printing with a module of printing that is no library", "tarmelova-printing.so", Damage::NotALibrary,
         thisProgram(), inside("Prints"), 0, messageMark + QStringLiteral("Modul tarmelova-printing.so nelze načíst ("),
         QStringLiteral("; tisk není možný.")},
        {"saving a PDF without the module of PDF files", "tarmelova-pdf.so", Damage::Missing, thisProgram(),
         inside("SavesAPdf"), 0, messageMark + QStringLiteral("Chybí modul tarmelova-pdf.so ve složce"),
         QStringLiteral("; soubor PDF nelze dokončit.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DamagedLayout layout(row.module, row.damage);
        const Ran result = run(layout.program(row.program), row.args(layout));
        EXPECT_EQ(result.status, row.status) << result.output.toStdString();
        const QStringList lines = result.output.split(u'\n');
        const auto said = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
            return line.startsWith(row.says) && line.endsWith(row.saysEnd);
        });
        EXPECT_NE(said, lines.end()) << "expected a line \"" << row.says.toStdString() << "…"
                                     << row.saysEnd.toStdString() << "\" in:\n"
                                     << result.output.toStdString();
        EXPECT_FALSE(QFile::exists(layout.file(QStringLiteral("sheets.pdf"))));
    }
}

class InsideACopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(copyMarker))
            GTEST_SKIP() << "runs in a copy of this program that ModuleDamage makes";
        // The save dialog keeps its history in settings of the test's own.
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        setSaveFolder(dir.path());
        setSaveFormat(ExportFormat::Pdf);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void press(const char* button) { QTest::mouseClick(findControl<QWidget>(form, QString::fromLatin1(button)), Qt::LeftButton); }

    QTemporaryDir dir;
    TForm1 form;
};

TEST_F(InsideACopy, OpensAPhoto)
{
    const QString photo = writePhoto(dir.filePath(QStringLiteral("photo.jpg")));
    SunPictureWindow* window = nullptr;
    const std::vector<QString> messages = messagesDuring([&] { window = form.openPicture(photo); });
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(messages.size(), 1u);
    printForTheTest(messages);
}

TEST_F(InsideACopy, Prints)
{
    const std::vector<QString> messages = messagesDuring([&] { press("tisk"); });
    EXPECT_EQ(messages.size(), 1u);
    printForTheTest(messages);
}

TEST_F(InsideACopy, SavesAPdf)
{
    const std::vector<QString> messages = messagesDuring([&] { press("ulozit"); }, QStringLiteral("grid.pdf"));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("grid.pdf"))));
    printForTheTest(messages);
}
