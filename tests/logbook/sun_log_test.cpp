// sun-log from the command line: what each command prints, the files it
// writes, and its refusals with their status; the log it finds without
// --db.

#include "logbook_fixture.h"
#include "logbook_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The POSIX global environment, which run copies and filters before starting the child.
extern char** environ;

using namespace logbook_test;

namespace {

struct Result {
    // Stays −1 when the child did not exit normally, for example when a signal killed it.
    int status = -1;
    std::string out;
    std::string err;
};

// Each test gets a fresh temporary folder and its own database path inside it, so no test sees
// another's log.
class SunLogTest : public ::testing::Test {
protected:
    // sun-log with the arguments, in the environment `environment` adds to
    // this process's.
    Result run(std::vector<std::string> args, const std::map<std::string, std::string>& environment = {})
    {
        const std::string out = folder.file("stdout");
        const std::string err = folder.file("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Both streams go to files that are opened with O_TRUNC, so each Result holds only this
        // run's output, even though every run reuses the same two files.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The program's path becomes argv[0].
        args.insert(args.begin(), SUN_LOG_PROGRAM);
        std::vector<char*> argv;
        // argv points into the strings of args, which stay alive until posix_spawn returns. The
        // nullptr ends the array as exec requires.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) {
            const std::string variable = *e;
            const std::string name = variable.substr(0, variable.find('='));
            // Variables named in environment are dropped here so they appear once, with the new
            // value. QT_QPA_PLATFORM is always removed from the child's environment.
            if (!environment.contains(name) && name != "QT_QPA_PLATFORM")
                variables.push_back(variable);
        }
        for (const auto& [name, value] : environment)
            variables.push_back(name + '=' + value);
        std::vector<char*> envp;
        for (std::string& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn takes the path as given and does not search PATH.
        const int spawned = posix_spawn(&pid, SUN_LOG_PROGRAM, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error("cannot start sun-log");
        int status = 0;
        // Waits for the child, so the output files are complete before fileBytes reads them.
        waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileBytes(out), fileBytes(err)};
    }

    // Runs against the fixture's own database. Calling run directly instead lets a test use
    // another log or none.
    Result log(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--db", db});
        return run(args);
    }

    // Two May observations: one fully described, and one on the 13th with no observer and no
    // seeing. Each must succeed; an ASSERT failure inside this helper ends only the helper, not
    // the test.
    void addMay()
    {
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"add", "--utc", "2024-05-12T23:12", "--gn", "2", "--gs", "3", "--fn", "8", "--fs", "15", "--observer",
                  "HUZR", "--seeing-aavso", "E", "--calm", "2", "--sharp", "3", "--instrument", "refraktor 80/910",
                  "--notes", "slabé mraky"},
                 {"add", "--utc", "2024-05-13T08:00:30", "--gn", "1", "--gs", "0", "--fn", "1", "--fs", "0",
                  "--observer", "HUZR"},
             })
            ASSERT_EQ(log(args).status, 0);
    }

    // Declared before db, so the folder exists when db's initializer calls folder.file.
    TempFolder folder;
    std::string db = folder.file("denik.sqlite");
};

TEST_F(SunLogTest, EachCommandPrintsItsLines)
{
    const Result added = log({"add", "--utc", "2024-05-12T23:12", "--gn", "2", "--gs", "3", "--fn", "8", "--fs", "15",
                              "--observer", "HUZR", "--seeing-aavso", "E", "--calm", "2", "--sharp", "3"});
    EXPECT_EQ(added.status, 0) << added.err;
    // The new observation's id, 1 in an empty log.
    EXPECT_EQ(added.out, "ADDED 1\n");
    ASSERT_EQ(log({"add", "--utc", "2024-05-13T08:00:30", "--gn", "1", "--gs", "0", "--fn", "1", "--fs", "0"}).status,
              0);
    EXPECT_EQ(log({"list", "--month", "2024-05"}).out,
              "OBS 1 2024-05-12T23:12:00 5 23 73 2 8 3 15 SEEING E 2 3 OBSERVER HUZR SOURCE typed\n"
              "OBS 2 2024-05-13T08:00:30 1 1 11 1 1 0 0 SEEING - - - OBSERVER - SOURCE typed\n"
              "MONTH 2024-05 DAYS 2 MEAN-R 42.0\n");
    EXPECT_EQ(log({"list", "--month", "2024-05", "--observer", "HUZR"}).out.substr(0, 6), "OBS 1 ");
    // A month without observations still prints its summary, with zeros.
    EXPECT_EQ(log({"list", "--month", "2024-06"}).out, "MONTH 2024-06 DAYS 0 MEAN-R 0.0\n");

    const Result aavso = log({"report", "--format", "aavso", "--month", "2024-05"});
    EXPECT_EQ(aavso.status, 0);
    // The second observation has no AAVSO seeing letter. It is skipped with a note on stderr, yet
    // the status stays 0.
    EXPECT_EQ(aavso.out, "12 E 2312 5 23 73 2 3 8 15 HUZR\n");
    EXPECT_NE(aavso.err.find("sun-log: vynecháno: 13. 5. 2024 8:00:30 UT: nemá seeing AAVSO"), std::string::npos)
        << aavso.err;
    const std::string baa = folder.file("baa.txt");
    const Result saved = log({"report", "--format", "baa", "--month", "2024-05", "--observer", "HUZR", "-o", baa});
    EXPECT_EQ(saved.status, 0) << saved.err;
    // With -o the report goes only to the file, and stdout is empty.
    EXPECT_EQ(saved.out, "");
    EXPECT_EQ(fileBytes(baa), "12 2 3 5 8 15 23 73\n");

    // SILSO's numbers at 0.6 of the observer's R; the 12th, of ostrost 3,
    // is not a day of good seeing and is left out.
    const std::string silso = folder.file("SN_d_tot_V2.0.csv");
    // 99 and 6.6 are 0.6 of the observer's R of 73 and 11, taken as whole numbers. The SN field
    // accepts a decimal number.
    writeBytes(silso, "2024;05;12;2024.361;  99; 2.0;  30;0\n2024;05;13;2024.364; 6.6; 1.0;  30;0\n");
    EXPECT_EQ(log({"k", "--silso", silso}).out,
              "K 0.6000 R2 1.0000 DAYS 1\nMONTH 2024-05 K 0.6000 R2 1.0000 DAYS 1\n");
    // A span without shared days prints dashes for k and r².
    EXPECT_EQ(log({"k", "--silso", silso, "--from", "2024-06", "--to", "2024-07"}).out, "K - R2 - DAYS 0\n");

    for (const char* name : {"r.png", "motyl.svg", "k.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = folder.file(name);
        // The plot kind is chosen from the file's first letter: r, butterfly or k.
        const std::string kind = name[0] == 'r' ? "r" : name[0] == 'm' ? "butterfly" : "k";
        const Result plotted =
            log({"plot", "--kind", kind, "--from", "2024-01", "--to", "2024-12", "-o", file, "--silso", silso});
        EXPECT_EQ(plotted.status, 0) << plotted.err;
        // More than 1000 bytes is taken as a sign that something was drawn, not just an empty
        // file.
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
    }

    // The CSV of the month, imported into another log, and again.
    const std::string csv = folder.file("denik-2024-05.csv");
    ASSERT_EQ(log({"report", "--format", "csv", "--month", "2024-05", "-o", csv}).status, 0);
    const std::string other = folder.file("jiny.sqlite");
    // The first import adds both rows. The second finds them already in the log and adds none.
    EXPECT_EQ(run({"--db", other, "import", "--csv", csv}).out, "IMPORTED 2 ALREADY 0\n");
    EXPECT_EQ(run({"--db", other, "import", "--csv", csv}).out, "IMPORTED 0 ALREADY 2\n");
    // A report of the imported month reproduces the original CSV byte for byte.
    EXPECT_EQ(run({"--db", other, "report", "--format", "csv", "--month", "2024-05"}).out, fileBytes(csv));
}

TEST_F(SunLogTest, RefusalsSayWhyWithTheirStatus)
{
    addMay();
    // A second observer in May, so the BAA report has two observers to refuse.
    ASSERT_EQ(log({"add", "--utc", "2024-05-13T09:00", "--gn", "1", "--gs", "0", "--fn", "1", "--fs", "0",
                   "--observer", "ABC"})
                  .status,
              0);
    const std::string png = folder.file("r.png");
    // A file that starts with the PNG signature. Its byte 0x89 is not valid UTF-8, so it fails as
    // an import. It also serves as an output name for the plot rows that are refused before
    // anything is drawn.
    writeBytes(png, "\x89PNG\r\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    } rows[] = {
        {"fewer spots than groups", {"add", "--utc", "2024-05-14T10:00", "--gn", "3", "--gs", "0", "--fn", "2", "--fs", "0"}, 2, "fN (skvrny na severu): 2 skvrn na 3 skupin"},
        {"the same observer's minute", {"add", "--utc", "2024-05-12T23:12:40", "--gn", "0", "--gs", "0", "--fn", "0", "--fs", "0", "--observer", "HUZR"}, 2, "už v deníku je (č. 1)"},
        {"the future", {"add", "--utc", "2099-01-01T00:00", "--gn", "0", "--gs", "0", "--fn", "0", "--fs", "0"}, 2, "je v budoucnosti"},
        {"klid 6", {"add", "--utc", "2024-05-14T10:00", "--gn", "0", "--gs", "0", "--fn", "0", "--fs", "0", "--calm", "6"}, 2, "Klid: 6 leží mimo stupnici 1 až 5"},
        {"a seeing of two letters", {"add", "--utc", "2024-05-14T10:00", "--gn", "0", "--gs", "0", "--fn", "0", "--fs", "0", "--seeing-aavso", "EG"}, 2, "--seeing-aavso must be one of E, G, F, P"},
        {"a count with a decimal comma", {"add", "--utc", "2024-05-14T10:00", "--gn", "1,0", "--gs", "0", "--fn", "1", "--fs", "0"}, 2, "--gn must be a whole number"},
        {"a time without seconds' form", {"add", "--utc", "2024-05-14 10:00", "--gn", "0", "--gs", "0", "--fn", "0", "--fs", "0"}, 2, "--utc must be"},
        {"a missing count", {"add", "--utc", "2024-05-14T10:00", "--gn", "0", "--gs", "0", "--fn", "0"}, 2, "--fs is missing"},
        {"an option given twice", {"list", "--month", "2024-05", "--month", "2024-06"}, 2, "--month given twice"},
        {"an option of another command", {"list", "--month", "2024-05", "--format", "baa"}, 2, "unknown option --format"},
        {"a month of 13", {"list", "--month", "2024-13"}, 2, "--month must be YYYY-MM"},
        {"an unknown command", {"delete"}, 2, "unknown command delete"},
        {"BAA for two observers", {"report", "--format", "baa", "--month", "2024-05"}, 2, "Hlášení BAA je za jednoho pozorovatele, v měsíci jsou ABC, HUZR"},
        {"a report of another network", {"report", "--format", "sonne", "--month", "2024-05"}, 2, "--format must be aavso, baa or csv"},
        {"k without SILSO's file", {"k"}, 2, "--silso is missing"},
        {"k with a SILSO file that is not there", {"k", "--silso", "/nonexistent/SN_d.csv"}, 1, "soubor „/nonexistent/SN_d.csv“ nelze otevřít"},
        {"a plot as JPEG", {"plot", "--kind", "r", "--from", "2024-01", "--to", "2024-12", "-o", folder.file("r.jpg")}, 2, "-o must name a .png, .svg or .pdf file"},
        {"a plot of k without SILSO's file", {"plot", "--kind", "k", "--from", "2024-01", "--to", "2024-12", "-o", png}, 2, "--silso is missing"},
        {"a plot ending before it begins", {"plot", "--kind", "r", "--from", "2024-05", "--to", "2024-01", "-o", png}, 2, "--to is before --from"},
        {"a plot into a folder that is not there", {"plot", "--kind", "r", "--from", "2024-01", "--to", "2024-12", "-o", folder.file("no/r.png")}, 1, "r.png"},
        {"an import of a file that is not the log's CSV", {"import", "--csv", png}, 2, "r.png“: Soubor není v kódování UTF-8"},
    };
    // Status 2 marks bad arguments or values. Status 1 marks a file that cannot be opened or
    // written.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Result result = log(row.args);
        EXPECT_EQ(result.status, row.status) << result.err;
        EXPECT_NE(result.err.find(row.message), std::string::npos) << result.err;
    }
    // None of the refused adds on the 14th reached the log.
    EXPECT_EQ(log({"list", "--month", "2024-05"}).out.find("2024-05-14"), std::string::npos);
}

TEST_F(SunLogTest, ALogItMustNotUseIsLeftAsItWas)
{
    addMay();
    // A copy of the valid log to be altered.
    std::string newer = fileBytes(db);
    // In an SQLite file, user_version is the big-endian four-byte integer at offsets 60 to 63. Its
    // upper bytes are zero here, so setting the last one makes the version 7.
    newer[63] = 7; // user_version
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"not a database", "SN_d_tot_V2.0.csv\n", "je poškozený nebo to není databáze"},
        {"a log of a later version", newer, "je ve verzi 7 z novějšího programu"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeBytes(db, row.bytes);
        // Both a reading and a writing command must refuse the same log.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list", "--month", "2024-05"},
              std::vector<std::string>{"add", "--utc", "2024-05-20T10:00", "--gn", "0", "--gs", "0", "--fn", "0", "--fs", "0"}}) {
            const Result result = log(args);
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find(row.message), std::string::npos) << result.err;
        }
        // Neither command rewrote or migrated the file: it is unchanged byte for byte.
        EXPECT_EQ(fileBytes(db), row.bytes);
    }
}

TEST_F(SunLogTest, WithoutDbItUsesTheLogOfTheDataFolder)
{
    const std::string data = folder.file("data");
    // XDG_DATA_HOME chooses where the log goes. HOME points into the temporary folder as well, so
    // the child never looks into the real home folder.
    const Result added = run({"add", "--utc", "2024-05-12T10:00", "--gn", "0", "--gs", "0", "--fn", "0", "--fs", "0"},
                             {{"XDG_DATA_HOME", data}, {"HOME", folder.file("home")}});
    EXPECT_EQ(added.status, 0) << added.err;
    // The log must have been created at this path under XDG_DATA_HOME.
    logbook::Logbook log(data + "/tarmelova-sit/denik.sqlite");
    EXPECT_EQ(log.month({2024, 5}, {}).size(), 1u);
}

} // namespace
