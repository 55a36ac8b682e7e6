// logbook-kill-writer: writes generations of observations into a log
// (kill_generations.h) and kills itself with SIGKILL at a chosen file
// operation, for the test that a write killed at any moment leaves the log
// whole. SQLite's file operations go through a layer of this program that
// counts the writes, syncs and truncations of every file of the log (the
// database, its WAL journal) and sends SIGKILL just before the chosen one,
// so that the kills fall on every step of a write, deterministically,
// without waiting for any time.
//
// usage: logbook-kill-writer DB FIRST COUNT KILL-AT
//   generations FIRST to FIRST + COUNT - 1; KILL-AT 0 never kills.
// Prints "begin N" before and "done N" after each generation, and
// "operations N" at the end, when the log has been closed.

#include "kill_generations.h"
#include "logbook_store.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long operations = 0;
long killAt = 0;

void count()
{
    if (++operations == killAt)
        std::raise(SIGKILL);
}

sqlite3_vfs* real = nullptr;

// A file of the counting layer: its methods, then the real file's own
// memory.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f)->file(); }

int closeFile(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int readFile(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int writeFile(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    count();
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int truncateFile(sqlite3_file* f, sqlite3_int64 size)
{
    count();
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int syncFile(sqlite3_file* f, int flags)
{
    count();
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int lockFile(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int unlockFile(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int checkReserved(sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int fileControl(sqlite3_file* f, int op, void* a) { return realOf(f)->pMethods->xFileControl(realOf(f), op, a); }
int sectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int deviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int shmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), i, size, extend, p);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int shmUnmap(sqlite3_file* f, int remove) { return realOf(f)->pMethods->xShmUnmap(realOf(f), remove); }
int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return realOf(f)->pMethods->xFetch(realOf(f), o, n, p); }
int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), o, p); }

const sqlite3_io_methods countedMethods = {
    3,        closeFile,  readFile,   writeFile, truncateFile, syncFile,   fileSize, lockFile, unlockFile,
    checkReserved, fileControl, sectorSize, deviceCharacteristics, shmMap, shmLock, shmBarrier, shmUnmap, fetch,
    unfetch,
};

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* counted = reinterpret_cast<CountedFile*>(f);
    const int opened = real->xOpen(real, name, counted->file(), flags, outFlags);
    counted->base.pMethods = counted->file()->pMethods ? &countedMethods : nullptr;
    return opened;
}

sqlite3_vfs counting;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: logbook-kill-writer DB FIRST COUNT KILL-AT\n");
        return 2;
    }
    const int first = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    killAt = std::atol(argv[4]);
    real = sqlite3_vfs_find(nullptr);
    counting = *real;
    counting.zName = "counting";
    counting.szOsFile = static_cast<int>(sizeof(CountedFile)) + real->szOsFile;
    counting.xOpen = openFile;
    sqlite3_vfs_register(&counting, 1);
    try {
        logbook::Logbook log(argv[1]);
        for (int g = first; g < first + count; ++g) {
            std::printf("begin %d\n", g);
            std::fflush(stdout);
            log.writePicture(kill_generations::observation(g));
            if (g % 3 == 0 && g > 1) {
                logbook::Observation again = kill_generations::observation(g - 1);
                again.notes = kill_generations::updateNote(g);
                log.writePicture(again);
            }
            std::printf("done %d\n", g);
            std::fflush(stdout);
        }
    } catch (const logbook::LogbookError& e) {
        std::fprintf(stderr, "logbook-kill-writer: %s\n", e.what());
        return 1;
    }
    std::printf("operations %ld\n", operations);
    std::fflush(stdout);
    return 0;
}
