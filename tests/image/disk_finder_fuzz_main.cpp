// The fuzz target's main where libFuzzer is not there (g++ with its
// sanitizers): it runs the target on the files given, or else on inputs of
// random bytes of random lengths, the first argument "--runs=N" of them
// (1000 by default), seeded alike on every run, and says how many ran.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    long runs = 1000;
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::atol(argv[i] + 7);
            continue;
        }
        std::ifstream file(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++files;
    }
    if (files > 0) {
        std::printf("ran %d files\n", files);
        return 0;
    }
    std::mt19937_64 random(20260101);
    std::vector<std::uint8_t> bytes;
    for (long run = 0; run < runs; ++run) {
        bytes.resize(random() % 600);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("ran %ld inputs\n", runs);
    return 0;
}
