#include "fits_decoding.h"

#include "fits_message.h"
#include "picture_error.h"
#include "printable_text.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <system_error>
#include <thread>

extern char** environ;

namespace fits_helper {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void refuse(const std::string& reason) { throw image::PictureError(reason); }

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : fd_(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The started helper, killed and reaped when the reading ends, however it
// ends: one that has answered in full is ending by then.
class Child {
public:
    explicit Child(pid_t pid)
        : pid_(pid)
    {
    }
    ~Child()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            reap();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The helper's status once it has closed its output: it then ends at
    // once, and is given a moment; one that keeps running without its
    // output is killed, and reported as such.
    int statusAfterOutput()
    {
        const auto giveUp = Clock::now() + std::chrono::seconds(2);
        int status = 0;
        for (;;) {
            const pid_t ended = waitpid(pid_, &status, WNOHANG);
            if (ended == pid_) {
                pid_ = -1;
                return status;
            }
            if ((ended < 0 && errno != EINTR) || Clock::now() > giveUp)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(pid_, SIGKILL);
        reap();
        return 0;
    }

private:
    void reap()
    {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    pid_t pid_;
};

std::filesystem::path installedHelper()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    if (error)
        return {};
    return program.parent_path() / TARMELOVA_FITS_HELPER_INSTALLED_RELATIVE;
}

const char* const helperName = "tarmelova-fits";

// Starts the helper with `file` as its standard input and the pipe's
// writing end as its standard output.
pid_t start(const std::filesystem::path& program, int file, int answer)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, file, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answer, STDOUT_FILENO);
    // The helper starts with every signal at its default and none blocked,
    // whatever the program set for itself (an ignored SIGPIPE would be
    // inherited through exec).
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string path = program.string();
    char* arguments[] = {path.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        refuse("pomocný program pro soubory FITS („" + image::printableText(path) + "“) nelze spustit: " +
               std::generic_category().message(failed));
    return pid;
}

// Reads the helper's answer from the pipe, waiting no later than the
// deadline, which the answer's header may move.
class AnswerReader {
public:
    // Thrown when the deadline passes.
    struct TimedOut {};

    AnswerReader(int pipe, const image::Cancellation* cancel, Clock::time_point deadline)
        : pipe_(pipe)
        , cancel_(cancel)
        , deadline_(deadline)
    {
    }

    void setDeadline(Clock::time_point deadline) { deadline_ = deadline; }

    // Reads exactly `size` bytes; false when the helper closed its output
    // first.
    bool read(void* into, std::size_t size)
    {
        auto* at = static_cast<char*>(into);
        while (size > 0) {
            waitForData();
            const ssize_t got = ::read(pipe_, at, size);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got < 0)
                refuse("odpověď pomocného programu pro soubory FITS nelze číst");
            if (got == 0)
                return false;
            at += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    // Waits until the pipe has data or has been closed; throws
    // OpeningCancelled or TimedOut.
    void waitForData()
    {
        for (;;) {
            if (cancel_)
                cancel_->check();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
            if (left.count() <= 0)
                throw TimedOut();
            pollfd waits[2] = {{pipe_, POLLIN, 0}, {cancel_ ? cancel_->descriptor() : -1, POLLIN, 0}};
            const int ready = poll(waits, 2, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
            if (ready < 0 && errno != EINTR)
                refuse("odpověď pomocného programu pro soubory FITS nelze číst");
            if (ready > 0 && waits[0].revents != 0)
                return;
        }
    }

    int pipe_;
    const image::Cancellation* cancel_;
    Clock::time_point deadline_;
};

// What the helper's end says when its answer broke off.
[[noreturn]] void brokenOff(Child& child)
{
    const int status = child.statusAfterOutput();
    if (WIFSIGNALED(status))
        refuse("data obrazu v souboru FITS nelze přečíst (poškozená data ukončila jejich dekódování)");
    refuse("pomocný program pro soubory FITS skončil bez úplné odpovědi");
}

[[noreturn]] void malformed() { refuse("pomocný program pro soubory FITS odpověděl nesrozumitelně"); }

// Reads a record's payload of at most `largest` bytes.
std::string payloadOf(AnswerReader& reader, Child& child, const RecordHead& head, std::uint64_t largest)
{
    if (head.length > largest)
        malformed();
    std::string payload(static_cast<std::size_t>(head.length), '\0');
    if (!reader.read(payload.data(), payload.size()))
        brokenOff(child);
    return payload;
}

RecordHead nextRecord(AnswerReader& reader, Child& child)
{
    unsigned char bytes[recordHeadBytes];
    if (!reader.read(bytes, sizeof bytes))
        brokenOff(child);
    const auto head = readRecordHead(bytes);
    if (!head)
        malformed();
    return *head;
}

[[noreturn]] void refusedBy(AnswerReader& reader, Child& child, const RecordHead& head)
{
    const std::string reason = payloadOf(reader, child, head, largestRefusalPayload);
    refuse(image::printableText(reason));
}

std::string secondsText(std::chrono::milliseconds time)
{
    return std::to_string(static_cast<long long>(std::ceil(static_cast<double>(time.count()) / 1000.0)));
}

} // namespace

std::filesystem::path helperProgram()
{
    for (const std::filesystem::path& path : {installedHelper(), std::filesystem::path(TARMELOVA_FITS_HELPER_BUILT)}) {
        std::error_code error;
        if (!path.empty() && std::filesystem::is_regular_file(path, error))
            return path;
    }
    return {};
}

image::FitsImage decodeFits(int file, const image::Cancellation* cancel, const HelperRun& run)
{
    if (cancel)
        cancel->check();
    const std::filesystem::path program = run.program.empty() ? helperProgram() : run.program;
    std::error_code error;
    if (program.empty() || !std::filesystem::is_regular_file(program, error))
        refuse(std::string("chybí pomocný program pro soubory FITS (") +
               (program.empty() ? std::string(helperName) : image::printableText(program.string())) +
               "), program není úplně nainstalován");

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        refuse("pomocný program pro soubory FITS nelze spustit: " + std::generic_category().message(errno));
    Descriptor answer(ends[0]);
    Descriptor helperEnd(ends[1]);
    // A larger pipe: fewer turns between the two processes for the pixels.
    fcntl(helperEnd.get(), F_SETPIPE_SZ, 1 << 20);
    const auto started = Clock::now();
    Child child(start(program, file, helperEnd.get()));
    // Only the helper writes now: its end of the pipe closing tells that it
    // has ended.
    helperEnd.reset();

    AnswerReader reader(answer.get(), cancel, started + run.firstAnswer);
    try {
        const RecordHead first = nextRecord(reader, child);
        if (first.tag == RecordTag::Refusal)
            refusedBy(reader, child, first);
        if (first.tag != RecordTag::Header)
            malformed();
        const auto header = readHeaderPayload(payloadOf(reader, child, first, largestHeaderPayload));
        if (!header)
            malformed();
        const double megapixels = static_cast<double>(header->naxis1) * static_cast<double>(header->naxis2) / 1e6;
        const auto decoding = std::chrono::duration_cast<std::chrono::milliseconds>(run.perMegapixel * megapixels);
        reader.setDeadline(Clock::now() + run.firstAnswer + decoding);

        const RecordHead second = nextRecord(reader, child);
        if (second.tag == RecordTag::Refusal)
            refusedBy(reader, child, second);
        const std::size_t count = static_cast<std::size_t>(header->naxis1) * static_cast<std::size_t>(header->naxis2);
        if (second.tag != RecordTag::Pixels || second.length != count * sizeof(float))
            malformed();
        image::FitsImage image;
        image.header = *header;
        image.raster.width = static_cast<int>(header->naxis1);
        image.raster.height = static_cast<int>(header->naxis2);
        image.raster.samples.resize(count);
        if (!reader.read(image.raster.samples.data(), count * sizeof(float)))
            brokenOff(child);
        return image;
    } catch (const AnswerReader::TimedOut&) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        refuse("dekódování souboru FITS neskončilo ani za " + secondsText(waited) +
               " s, data obrazu jsou nejspíš poškozená");
    }
}

} // namespace fits_helper
