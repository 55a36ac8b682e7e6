// startup-bench: how long the program takes from being started to its
// window's first complete paint on screen, against two floors: a bare Qt
// window of the same size, and a bare window that paints the same drawing
// from a list of QPainter calls prepared beforehand.
//
// It starts an X server of its own (Xvfb) and runs the programs in turn,
// each time in a fresh process: startup-window starts as the program does
// (app/main.cpp), startup-floor shows a bare QWidget and
// startup-drawing-floor the bare window with the drawing. A process's time
// runs from a CLOCK_MONOTONIC reading taken here just before it is started to
// the reading it reports once its first paint has been flushed to the X
// server and handled there (bench/first_paint.h). Each round runs each
// program once, the round's first program moving on by one every round; the
// first rounds warm the caches and are not counted.
//
//   startup-bench [--rounds N] [--warmup N] [WINDOW_PROGRAM FLOOR_PROGRAM...]

#include "bench_statistics.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// At most this many times the fairer floor, the one that paints the drawing.
constexpr double targetRatio = 1.2;
// How long a process may take to paint before it counts as hung.
constexpr int paintTimeoutMs = 30000;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Everything a file descriptor gives until its end, or false when it gives
// nothing for the time.
bool readAll(int fd, std::string& text, int timeoutMs)
{
    char buffer[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, timeoutMs);
        if (polled == 0)
            return false;
        if (polled < 0 && errno == EINTR)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return true;
    }
}

// A program started with its standard output, or another descriptor, on a
// pipe whose read end is returned; a quiet one has its standard output and
// error on /dev/null otherwise.
struct Started {
    pid_t pid;
    int output;
};

enum class Noise { Shown, Quiet };

Started spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment, int outputFd,
              Noise noise = Noise::Shown)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        fail("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (noise == Noise::Quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], outputFd);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (error != 0)
        fail("cannot start " + args[0] + ": " + std::strerror(error));
    return {pid, pipeFds[0]};
}

// An X server of its own, which picks a free display and says its number on
// a descriptor; it does not reset when a program ends, so the next program
// neither waits for nor fails at a reset.
struct XServer {
    pid_t pid = 0;
    std::string display;

    XServer()
    {
        const Started x = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1100x24", "-dpi", "96",
                                 "-nolisten", "tcp", "-noreset"},
                                environmentOf({}), 3, Noise::Quiet);
        pid = x.pid;
        std::string number;
        char c;
        while (read(x.output, &c, 1) == 1 && c != '\n')
            number += c;
        close(x.output);
        if (number.empty())
            fail("the X server gave no display number (is Xvfb installed?)");
        display = ":" + number;
    }
    ~XServer()
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    // The environment without the variables that would choose another
    // display, another Qt platform or a scale, and with the given ones.
    static std::vector<std::string> environmentOf(const std::vector<std::string>& own)
    {
        static constexpr std::string_view dropped[] = {
            "DISPLAY=",          "WAYLAND_DISPLAY=",           "QT_QPA_PLATFORM=", "QT_SCALE_FACTOR=",
            "QT_SCREEN_SCALE_FACTORS=", "QT_ENABLE_HIGHDPI_SCALING=", "QT_FONT_DPI=", "QT_QPA_PLATFORMTHEME=",
            "XDG_RUNTIME_DIR="};
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view text(*variable);
            if (std::none_of(std::begin(dropped), std::end(dropped),
                             [&](std::string_view name) { return text.starts_with(name); }))
                environment.emplace_back(text);
        }
        environment.insert(environment.end(), own.begin(), own.end());
        return environment;
    }
};

struct Run {
    double milliseconds;
    // Of the whole process, to its end: processor time (user and system),
    // which the machine's load moves less than wall time, and its largest
    // resident set.
    double cpuMilliseconds;
    double peakMiB;
};

double milliseconds(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

Run runOnce(const std::string& program, const std::vector<std::string>& environment)
{
    const long long start = monotonicNanoseconds();
    const Started child = spawn({program}, environment, STDOUT_FILENO);
    std::string output;
    const bool ended = readAll(child.output, output, paintTimeoutMs);
    close(child.output);
    if (!ended)
        kill(child.pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    long long painted = 0;
    if (std::sscanf(output.c_str(), "first-paint %lld", &painted) != 1 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        fail(program + " reported no first paint");
    return {static_cast<double>(painted - start) / 1e6, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

template <class F>
std::vector<double> field(const std::vector<Run>& runs, F f)
{
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(f(run));
    return values;
}

struct Options {
    int rounds = 20;
    int warmup = 3;
    // The window first, then its floors.
    std::vector<std::string> programs = {STARTUP_WINDOW_PROGRAM, STARTUP_FLOOR_PROGRAM, STARTUP_DRAWING_FLOOR_PROGRAM};
};

Options parse(int argc, char** argv)
{
    Options options;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--rounds" || arg == "--warmup") && i + 1 < argc)
            (arg == "--rounds" ? options.rounds : options.warmup) = std::atoi(argv[++i]);
        else if (!arg.starts_with("--"))
            programs.push_back(arg);
        else
            fail("usage: startup-bench [--rounds N] [--warmup N] [WINDOW_PROGRAM FLOOR_PROGRAM...]");
    }
    if (programs.size() >= 2)
        options.programs = programs;
    else if (!programs.empty())
        fail("give the window's program and at least one floor, or none");
    if (options.rounds < 1 || options.warmup < 0)
        fail("the rounds must be at least 1 and the warm-up rounds at least 0");
    return options;
}

void printRow(const char* name, const std::vector<Run>& runs)
{
    const auto ms = field(runs, [](const Run& r) { return r.milliseconds; });
    std::printf("%-24s %8.1f %8.1f %8.1f %8.1f %8.1f\n", name, median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()),
                median(field(runs, [](const Run& r) { return r.cpuMilliseconds; })),
                median(field(runs, [](const Run& r) { return r.peakMiB; })));
}

// A temporary folder for the programs' XDG_RUNTIME_DIR, removed at the end.
struct RuntimeFolder {
    std::string path;

    RuntimeFolder()
    {
        char name[] = "/tmp/startup-bench-XXXXXX";
        if (!mkdtemp(name))
            fail("no temporary folder");
        path = name;
    }
    ~RuntimeFolder() { std::filesystem::remove_all(path); }
};

// Runs the rounds; returns the runs of each program, in the options' order.
std::vector<std::vector<Run>> runRounds(const Options& options)
{
    const RuntimeFolder runtime;
    const XServer x;
    const std::vector<std::string> environment = XServer::environmentOf(
        {"DISPLAY=" + x.display, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime.path});
    const std::size_t count = options.programs.size();
    std::vector<std::vector<Run>> runs(count);
    for (int round = 0; round < options.warmup + options.rounds; ++round) {
        // The first program moves on every round, so that none always runs
        // on the caches another has just warmed.
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t program = (round + k) % count;
            const Run run = runOnce(options.programs[program], environment);
            if (round >= options.warmup)
                runs[program].push_back(run);
        }
    }
    return runs;
}

double wallMedian(const std::vector<Run>& runs) { return median(field(runs, [](const Run& r) { return r.milliseconds; })); }
double cpuMedian(const std::vector<Run>& runs) { return median(field(runs, [](const Run& r) { return r.cpuMilliseconds; })); }

// The window against one floor: the ratio of the medians of wall time, the
// spread of the ratios round by round, and the ratio of the medians of
// processor time.
double reportRatios(const std::string& floorName, const std::vector<Run>& window, const std::vector<Run>& floor)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < window.size(); ++i)
        ratios.push_back(window[i].milliseconds / floor[i].milliseconds);
    const double ratioOfMedians = wallMedian(window) / wallMedian(floor);
    std::printf("window / %s: ratio of medians %.2f; per round median %.2f, quartiles %.2f - %.2f, "
                "range %.2f - %.2f; CPU ratio of medians %.2f\n",
                floorName.c_str(), ratioOfMedians, median(ratios), quantile(ratios, 0.25), quantile(ratios, 0.75),
                quantile(ratios, 0), quantile(ratios, 1), cpuMedian(window) / cpuMedian(floor));
    return ratioOfMedians;
}

std::string nameOf(const std::string& program) { return std::filesystem::path(program).filename().string(); }

void report(const Options& options, const std::vector<std::vector<Run>>& runs)
{
    std::printf("%d rounds after %d warm-up rounds, each program once per round in a fresh process\n",
                options.rounds, options.warmup);
    for (const std::string& program : options.programs)
        std::printf("  %s\n", program.c_str());
    std::printf("wall: from starting the process to its first complete paint on screen (ms); medians of\n"
                "the processor time (ms) and peak memory (MiB) of the whole process\n\n");
    std::printf("%-24s %8s %8s %8s %8s %8s\n", "", "wall", "min", "max", "CPU", "MiB");
    for (std::size_t k = 0; k < runs.size(); ++k)
        printRow(nameOf(options.programs[k]).c_str(), runs[k]);
    std::printf("\n");
    double lastRatio = 0.0;
    for (std::size_t k = 1; k < runs.size(); ++k)
        lastRatio = reportRatios(nameOf(options.programs[k]), runs[0], runs[k]);
    std::printf("target: at most %.1f x the last floor: %s\n", targetRatio, lastRatio <= targetRatio ? "met" : "not met");
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = parse(argc, argv);
        report(options, runRounds(options));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup-bench: %s\n", e.what());
        return 1;
    }
}
