// quor-fuzz TARGET FOLDER: feeds every file of FOLDER, in name order, once to that fuzz target. A fault aborts under
// the sanitizers, as it would in a searching run; a clean pass exits 0.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_targets.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quor-fuzz TARGET FOLDER\n");
        return 2;
    }
    const FuzzTarget* target = nullptr;
    for (const FuzzTarget& candidate : FUZZ_TARGETS)
        if (std::string_view(argv[1]) == candidate.Name) target = &candidate;
    if (!target) {
        std::fprintf(stderr, "quor-fuzz: no fuzz target %s\n", argv[1]);
        return 2;
    }
    if (target->Init) target->Init(&argc, &argv);

    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        target->Input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("quor-fuzz: %s replayed %zu inputs\n", target->Name, inputs.size());
    return 0;
}
