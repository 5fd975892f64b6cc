// Runs a fuzz target without libFuzzer: every file of the corpus folder, then seeded mutations of
// them (bit flips, byte changes, insertions, deletions, repeats, tokens of the formats, splices).
//   fuzz_<target> CORPUS_DIR [-runs=N] [-seed=S] [-max_len=L]
// The same seed gives the same inputs, so a failure found in CI is found again at home.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each fuzz target defines this function, and main calls it once per input, first with the corpus
// files as they are, then with mutated copies. The return value is ignored: a target reports a
// failure by ending the process, as std::abort does. All random choices come from one Rng in main,
// passed by reference through Mutate, so every draw shifts the ones after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// Xorshift generator. A state of zero would stay zero forever, so it must start from a nonzero
// value.
struct Rng {
    std::uint64_t s;
    std::uint64_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Gives a value from 0 to n - 1. For n == 0 it returns 0 without advancing the state, so code
    // that indexes with the result must rule out an empty container itself.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
};

// Whole words that random byte changes would rarely spell. Adding, removing or moving an entry
// changes what a given seed produces.
const char* const Tokens[] = {"0", "-", "+", "1", "9", "\n", " ", "\r\n", ".", "e", "E", "x", "0x", "nan", "inf",
                              "-1", "150", "151", "2147483647", "18446744073709551615", "99999999999",
                              "chainlight-input 1\n", "seed ", "end ", " down ", " move ", " up ", " key Enter",
                              "--size", "--level", "--seed", "--capture", "--record", "--replay", "--hard", "x",
                              "SQLite format 3", "int", "text", "\xEF\xBB\xBF"};

// Applies one to four edits in place, each working on the result of the one before. On an empty
// input only the insertions and the splice can have an effect.
void Mutate(Bytes& b, const std::vector<Bytes>& corpus, Rng& r, std::size_t maxLen) {
    const int steps = 1 + static_cast<int>(r.Below(4));
    for (int k = 0; k < steps; ++k) {
        switch (r.Below(7)) {
        case 0:
            if (!b.empty()) b[r.Below(b.size())] ^= static_cast<std::uint8_t>(1u << r.Below(8));
            break;
        case 1:
            if (!b.empty()) b[r.Below(b.size())] = static_cast<std::uint8_t>(r.Next());
            break;
        case 2: b.insert(b.begin() + static_cast<long>(r.Below(b.size() + 1)), static_cast<std::uint8_t>(r.Next())); break;
        case 3:
            if (!b.empty()) {
                const std::size_t at = r.Below(b.size());
                // Removes 1 to 16 bytes, stopping at the end: with size 10, at 8 and a draw of 5,
                // min(10, 14) leaves 8 and 9 to erase.
                b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + 1 + r.Below(16))));
            }
            break;
        case 4:
            if (!b.empty()) {
                const std::size_t at = r.Below(b.size()), n = std::min(b.size() - at, 1 + r.Below(32));
                // The piece is copied first because a vector must not insert a range of its own
                // elements.
                const Bytes piece(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
                b.insert(b.begin() + static_cast<long>(r.Below(b.size() + 1)), piece.begin(), piece.end());
            }
            break;
        case 5: {
            const char* t = Tokens[r.Below(std::size(Tokens))];
            b.insert(b.begin() + static_cast<long>(r.Below(b.size() + 1)), t, t + std::strlen(t));
            break;
        }
        default:
            if (!corpus.empty()) {
                const Bytes& other = corpus[r.Below(corpus.size())];
                if (!other.empty()) {
                    const std::size_t from = r.Below(other.size());
                    // Keeps a random prefix, possibly empty, and appends the other input's tail.
                    b.resize(r.Below(b.size() + 1));
                    b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
                }
            }
            break;
        }
    }
    // Edits may overshoot the limit, so the cut comes once at the end.
    if (b.size() > maxLen) b.resize(maxLen);
}

} // namespace

int main(int argc, char** argv) {
    std::string corpusDir;
    long long runs = 1000;
    std::uint64_t seed = 1;
    std::size_t maxLen = 4096;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-runs=", 0) == 0) runs = std::atoll(a.c_str() + 6);
        else if (a.rfind("-seed=", 0) == 0) seed = std::strtoull(a.c_str() + 6, nullptr, 10);
        else if (a.rfind("-max_len=", 0) == 0) maxLen = static_cast<std::size_t>(std::atoll(a.c_str() + 9));
        else corpusDir = a;
    }
    std::vector<Bytes> corpus;
    if (!corpusDir.empty()) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(corpusDir))
            if (e.is_regular_file()) files.push_back(e.path());
        // Directory order is unspecified; sorting keeps each corpus index on the same file for a
        // given seed.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    const auto start = std::chrono::steady_clock::now();
    long long executions = 0;
    for (const Bytes& input : corpus) {
        // Corpus files run at full length; maxLen limits only mutated inputs.
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++executions;
    }
    // The + 1 gives seed 0 the state 1 instead of a stuck zero.
    Rng r{seed * 0x9E3779B97F4A7C15ull + 1};
    for (long long i = 0; i < runs; ++i) {
        // Works on a copy, so mutations never build up in the corpus.
        Bytes input = corpus.empty() ? Bytes{} : corpus[r.Below(corpus.size())];
        Mutate(input, corpus, r, maxLen);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++executions;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Reached only when every call returned.
    std::printf("%s: %lld executions (%zu corpus inputs, seed %llu) in %.1f s, no fault\n", argv[0], executions,
                corpus.size(), static_cast<unsigned long long>(seed), seconds);
    return 0;
}
