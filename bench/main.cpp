// quor-bench runs each benchmark in a process of its own, as ctest runs each test: what one leaves behind (pools,
// caches, the allocator's free lists, registrations) would otherwise weigh on those after it, and a pair's ratio would
// depend on the order of the run. The parent lists the benchmarks that the filter selects, then runs itself once for
// each with a filter that selects that one alone and the rest of its arguments as given.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "run_end.h"

namespace {

constexpr const char* ChildVariable = "QUOR_BENCH_ALONE";

std::vector<void (*)()>& EndHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

/// Prints the rows of its benchmark, without the context that the parent printed once.
class RowsOnly : public benchmark::ConsoleReporter {
public:
    /// In colour only on a terminal, as the library's own reporter; `--benchmark_counters_tabular` is honoured.
    explicit RowsOnly(bool tabular)
        : ConsoleReporter(static_cast<OutputOptions>((::isatty(STDOUT_FILENO) ? OO_Color : OO_None) |
                                                     (tabular ? OO_Tabular : OO_None))) {}
    bool ReportContext(const Context&) override { return true; }
};

std::string EscapeForRegex(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (std::strchr(R"(\^$.|?*+()[]{})", c)) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

/// The output of the program run with these arguments, and whether it ended well.
bool Capture(const std::vector<std::string>& arguments, std::string& output) {
    int pipe[2];
    if (::pipe(pipe) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], STDOUT_FILENO);
        ::close(pipe[0]);
        ::close(pipe[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        std::_Exit(127);
    }
    ::close(pipe[1]);
    char buffer[4096];
    for (ssize_t read; (read = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(read));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int RunAlone(int argc, char** argv) {
    bool tabular = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--benchmark_counters_tabular" || argument == "--benchmark_counters_tabular=true")
            tabular = true;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RowsOnly reporter(tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (void (*release)() : EndHooks()) release();
    benchmark::Shutdown();
    return 0;
}

} // namespace

void bench::AtEnd(void (*release)()) {
    EndHooks().push_back(release);
}

int main(int argc, char** argv) {
    if (std::getenv(ChildVariable)) return RunAlone(argc, argv);
    std::vector<std::string> passed;
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        listing |= argument.starts_with("--benchmark_list_tests");
        // The parent's own output goes to the terminal; a file of results would keep only the last process's.
        if (!argument.starts_with("--benchmark_filter=")) passed.push_back(argument);
    }
    if (listing) return RunAlone(argc, argv);

    std::string filter;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0) filter = argv[i] + 19;
    }
    std::vector<std::string> list = {argv[0], "--benchmark_list_tests=true"};
    if (!filter.empty()) list.push_back("--benchmark_filter=" + filter);
    std::string names;
    ::setenv(ChildVariable, "1", 1);
    if (!Capture(list, names)) {
        std::fputs(names.c_str(), stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    std::printf("Each benchmark runs alone, in a process of its own.\n");
    std::fflush(stdout);
    int failed = 0;
    for (size_t start = 0; start < names.size();) {
        const size_t end = names.find('\n', start);
        const std::string name = names.substr(start, end - start);
        start = end == std::string::npos ? names.size() : end + 1;
        if (name.empty()) continue;
        std::vector<std::string> run = {argv[0], "--benchmark_filter=^" + EscapeForRegex(name) + "$"};
        run.insert(run.end(), passed.begin(), passed.end());
        const pid_t child = ::fork();
        if (child == 0) {
            std::vector<char*> childArgv;
            for (const std::string& argument : run) childArgv.push_back(const_cast<char*>(argument.c_str()));
            childArgv.push_back(nullptr);
            ::execv("/proc/self/exe", childArgv.data());
            std::_Exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s did not end well\n", name.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
