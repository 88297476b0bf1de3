// quor-bench runs each benchmark in a process of its own, as ctest runs each test: what one leaves behind (pools,
// caches, the allocator's free lists, registrations) would otherwise weigh on those after it, and a pair's ratio would
// depend on the order of the run. The parent lists the benchmarks that the filter selects, then runs itself once for
// each with a filter that selects that one alone and the rest of its arguments as given.
//
// On the console each child prints its own rows as it goes. Every child also hands its results back to the parent,
// which reports them all as one run of the library would: `--benchmark_format=json` (or csv) on standard output and
// `--benchmark_out=FILE` in `--benchmark_out_format`, with the context once and each family numbered in the order of
// the run, so that the usual tools read and compare the documents.

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "run_end.h"

namespace {

constexpr const char* ChildVariable = "QUOR_BENCH_ALONE";
/// The descriptor that a child writes its results to, for its parent.
constexpr const char* ResultsVariable = "QUOR_BENCH_RESULTS";
/// The results of a child, as the library reports them to what it shows and to what it keeps in a file: the two differ
/// under `--benchmark_display_aggregates_only`.
constexpr char ShownStream = 'D';
constexpr char KeptStream = 'F';

using Run = benchmark::BenchmarkReporter::Run;
using MemoryResult = benchmark::MemoryManager::Result;

std::vector<void (*)()>& EndHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

/// The value of the last `--name=value` among the arguments, or `otherwise`.
std::string FlagValue(const std::vector<std::string>& arguments, std::string_view name, std::string otherwise = {}) {
    const std::string prefix = "--" + std::string(name) + "=";
    for (const std::string& argument : arguments) {
        if (argument.starts_with(prefix)) otherwise = argument.substr(prefix.size());
    }
    return otherwise;
}

/// Prints the rows of its benchmark, without the context.
class RowsOnly : public benchmark::ConsoleReporter {
public:
    /// In colour only on a terminal, as the library's own reporter; `--benchmark_counters_tabular` is honoured.
    explicit RowsOnly(bool tabular)
        : ConsoleReporter(static_cast<OutputOptions>((::isatty(STDOUT_FILENO) ? OO_Color : OO_None) |
                                                     (tabular ? OO_Tabular : OO_None))) {}
    bool ReportContext(const Context&) override { return true; }
};

// A run crosses from child to parent as a list of fields, each followed by a space: a text as its length, a colon and
// its bytes; a number in decimal; a time in hexadecimal, so that it comes back to the bit. `EachField` lists the fields
// once, for the writer and the reader alike.

class FieldWriter {
public:
    void Text(const std::string& text) {
        Integer(static_cast<int64_t>(text.size()));
        Written.back() = ':';
        Written += text;
        Written += ' ';
    }
    void Integer(int64_t number) {
        Written += std::to_string(number);
        Written += ' ';
    }
    void Real(double number) {
        char text[64];
        std::snprintf(text, sizeof text, "%a ", number);
        Written += text;
    }
    template <class Enum>
    void Choice(Enum& value) {
        Integer(static_cast<int64_t>(value));
    }
    void Flag(bool& value) { Integer(value ? 1 : 0); }
    void Counters(benchmark::UserCounters& counters) {
        Integer(static_cast<int64_t>(counters.size()));
        for (auto& [name, counter] : counters) {
            Text(name);
            Real(counter.value);
            Choice(counter.flags);
            Choice(counter.oneK);
        }
    }
    void Memory(const MemoryResult*& memory) {
        Integer(memory ? 1 : 0);
        if (!memory) return;
        for (const int64_t number :
             {memory->num_allocs, memory->max_bytes_used, memory->total_allocated_bytes, memory->net_heap_growth})
            Integer(number);
    }

    std::string Written;
};

/// Reads what a `FieldWriter` wrote, and stops at the first field that is not whole.
class FieldReader {
public:
    /// `text` ends in a nul, as a std::string does, so that a number is never read past its end.
    FieldReader(std::string_view text, std::deque<MemoryResult>& memories) : Rest(text), Memories(memories) {}

    void Text(std::string& text) {
        int64_t size = 0;
        if (!Number(size, ':') || size < 0 || static_cast<size_t>(size) + 1 > Rest.size() || Rest[size] != ' ') {
            Good = false;
            return;
        }
        text.assign(Rest.substr(0, static_cast<size_t>(size)));
        Rest.remove_prefix(static_cast<size_t>(size) + 1);
    }
    void Integer(int64_t& number) { Good = Number(number, ' ') && Good; }
    void Real(double& number) {
        char* end = nullptr;
        number = Good ? std::strtod(Rest.data(), &end) : 0;
        if (!Good || end == Rest.data() || end >= Rest.data() + Rest.size() || *end != ' ') {
            Good = false;
            return;
        }
        Rest.remove_prefix(static_cast<size_t>(end - Rest.data()) + 1);
    }
    template <class Enum>
    void Choice(Enum& value) {
        int64_t number = 0;
        Integer(number);
        value = static_cast<Enum>(number);
    }
    void Flag(bool& value) {
        int64_t number = 0;
        Integer(number);
        value = number != 0;
    }
    void Counters(benchmark::UserCounters& counters) {
        int64_t count = 0;
        Integer(count);
        for (int64_t i = 0; Good && i < count; ++i) {
            std::string name;
            benchmark::Counter counter;
            Text(name);
            Real(counter.value);
            Choice(counter.flags);
            Choice(counter.oneK);
            counters[name] = counter;
        }
    }
    void Memory(const MemoryResult*& memory) {
        bool present = false;
        Flag(present);
        memory = nullptr;
        if (!present) return;
        // The result's own constructor needs a constant that the library does not export; its fields are read into
        // a struct of the same layout instead, and the result is copied from that.
        struct MemoryFields {
            int64_t Numbers[4];
        } fields;
        static_assert(sizeof(MemoryFields) == sizeof(MemoryResult));
        for (int64_t& number : fields.Numbers) Integer(number);
        memory = &Memories.emplace_back(std::bit_cast<MemoryResult>(fields));
    }

    bool Char(char& value) {
        if (!Good || Rest.size() < 2 || Rest[1] != ' ') return Good = false;
        value = Rest[0];
        Rest.remove_prefix(2);
        return true;
    }
    bool AtEnd() const { return Rest.empty(); }

    bool Good = true;

private:
    bool Number(int64_t& number, char end) {
        char* stop = nullptr;
        if (!Good || Rest.empty()) return false;
        number = std::strtoll(Rest.data(), &stop, 10);
        if (stop == Rest.data() || stop >= Rest.data() + Rest.size() || *stop != end) return false;
        Rest.remove_prefix(static_cast<size_t>(stop - Rest.data()) + 1);
        return true;
    }

    std::string_view Rest;
    std::deque<MemoryResult>& Memories;
};

/// Every field of a run that a reporter prints. The family's numbers are the parent's to give, and the statistics and
/// the complexity's function only serve to compute aggregates, which the child has done.
template <class Fields>
void EachField(Run& run, Fields& fields) {
    benchmark::BenchmarkName& name = run.run_name;
    for (std::string* text :
         {&name.function_name, &name.args, &name.min_time, &name.min_warmup_time, &name.iterations, &name.repetitions,
          &name.time_type, &name.threads, &run.aggregate_name, &run.report_label, &run.error_message})
        fields.Text(*text);
    fields.Choice(run.run_type);
    fields.Choice(run.aggregate_unit);
    fields.Flag(run.error_occurred);
    for (int64_t* number : {&run.iterations, &run.threads, &run.repetition_index, &run.repetitions})
        fields.Integer(*number);
    fields.Choice(run.time_unit);
    for (double* number : {&run.real_accumulated_time, &run.cpu_accumulated_time, &run.max_heapbytes_used})
        fields.Real(*number);
    fields.Choice(run.complexity);
    fields.Integer(run.complexity_n);
    fields.Flag(run.report_big_o);
    fields.Flag(run.report_rms);
    fields.Counters(run.counters);
    fields.Memory(run.memory_result);
    fields.Real(run.allocs_per_iter);
}

/// Hands each report of the child to its parent, and to `display`, if any, which shows it here.
class Relay : public benchmark::BenchmarkReporter {
public:
    Relay(char stream, int descriptor, BenchmarkReporter* display)
        : Stream(stream), Descriptor(descriptor), Display(display) {}

    bool ReportContext(const Context& context) override { return !Display || Display->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        if (Display) Display->ReportRuns(runs);
        FieldWriter fields;
        fields.Written = std::string(1, Stream) + ' ';
        fields.Integer(static_cast<int64_t>(runs.size()));
        for (Run run : runs) EachField(run, fields);
        for (std::string_view rest = fields.Written; !rest.empty();) {
            const ssize_t written = ::write(Descriptor, rest.data(), rest.size());
            if (written <= 0) {
                std::perror("quor-bench: results for the parent");
                std::exit(1);
            }
            rest.remove_prefix(static_cast<size_t>(written));
        }
    }

    void Finalize() override {
        if (Display) Display->Finalize();
    }

private:
    char Stream;
    int Descriptor;
    BenchmarkReporter* Display;
};

int RunAlone(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    bool tabular = false;
    for (const std::string& argument : arguments) {
        if (argument == "--benchmark_counters_tabular" || argument == "--benchmark_counters_tabular=true")
            tabular = true;
    }
    const bool console = FlagValue(arguments, "benchmark_format", "console") == "console";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RowsOnly rows(tabular);
    // Other formats than the console's are the library's own here; under a parent, the parent prints them.
    benchmark::BenchmarkReporter* const display = console ? &rows : nullptr;
    if (const char* results = std::getenv(ResultsVariable)) {
        const int descriptor = std::atoi(results);
        Relay shown(ShownStream, descriptor, display);
        Relay kept(KeptStream, descriptor, nullptr);
        benchmark::RunSpecifiedBenchmarks(&shown, &kept);
    } else {
        benchmark::RunSpecifiedBenchmarks(display);
    }
    for (void (*release)() : EndHooks()) release();
    benchmark::Shutdown();
    return 0;
}

std::string EscapeForRegex(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (std::strchr(R"(\^$.|?*+()[]{})", c)) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

/// Runs this program again with these arguments, `prepare` first doing in the new process what it needs before the
/// program starts, and tells whether it ended well. `whileRunning` runs in this process meanwhile.
template <class Prepare, class WhileRunning>
bool RunAgain(const std::vector<std::string>& arguments, Prepare prepare, WhileRunning whileRunning) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        prepare();
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        std::_Exit(127);
    }
    whileRunning();
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The output of the program run with these arguments, and whether it ended well.
bool Capture(const std::vector<std::string>& arguments, std::string& output) {
    int pipe[2];
    if (::pipe(pipe) != 0) return false;
    const bool ended = RunAgain(
        arguments,
        [&] {
            ::dup2(pipe[1], STDOUT_FILENO);
            ::close(pipe[0]);
            ::close(pipe[1]);
        },
        [&] {
            ::close(pipe[1]);
            char buffer[4096];
            for (ssize_t read; (read = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
                output.append(buffer, static_cast<size_t>(read));
            ::close(pipe[0]);
        });
    return ended;
}

/// The reporter that the library would make for `format`, for a file.
std::unique_ptr<benchmark::BenchmarkReporter> ReporterFor(const std::string& format) {
    if (format == "json") return std::make_unique<benchmark::JSONReporter>();
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    if (format == "csv") return std::make_unique<benchmark::CSVReporter>();
#pragma clang diagnostic pop
    return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
}

/// Reports what the children hand back as the runs of one process: a family's number counts the families before it
/// in the run, and an instance's number the instances of its family before it.
class Gathered {
public:
    Gathered(benchmark::BenchmarkReporter* shown, benchmark::BenchmarkReporter* kept) : ShownTo(shown), KeptTo(kept) {}

    /// Reads the results of one benchmark's child; false if they are not whole (what was whole is reported).
    bool Add(const std::string& results) {
        std::deque<MemoryResult> memories;
        FieldReader fields(results, memories);
        bool numbered = false;
        while (!fields.AtEnd()) {
            char stream = 0;
            int64_t count = 0;
            if (!fields.Char(stream)) return false;
            fields.Integer(count);
            std::vector<Run> runs;
            for (int64_t i = 0; fields.Good && i < count; ++i) {
                Run& run = runs.emplace_back();
                run.statistics = nullptr;
                EachField(run, fields);
            }
            if (!fields.Good) return false;
            if (runs.empty()) continue;
            if (!numbered) Number(runs.front().run_name.function_name);
            numbered = true;
            for (Run& run : runs) {
                run.family_index = Family;
                run.per_family_instance_index = Instance;
            }
            benchmark::BenchmarkReporter* const reporter = stream == ShownStream  ? ShownTo
                                                           : stream == KeptStream ? KeptTo
                                                                                  : nullptr;
            if (reporter) reporter->ReportRuns(runs);
        }
        return true;
    }

private:
    void Number(const std::string& family) {
        if (Family >= 0 && family == FamilyName) {
            ++Instance;
            return;
        }
        ++Family;
        Instance = 0;
        FamilyName = family;
    }

    benchmark::BenchmarkReporter* ShownTo;
    benchmark::BenchmarkReporter* KeptTo;
    std::string FamilyName;
    int64_t Family = -1;
    int64_t Instance = 0;
};

/// The results that a child wrote to `descriptor`.
std::string ReadBack(int descriptor) {
    std::string results;
    ::lseek(descriptor, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t read; (read = ::read(descriptor, buffer, sizeof buffer)) > 0;)
        results.append(buffer, static_cast<size_t>(read));
    return results;
}

} // namespace

void bench::AtEnd(void (*release)()) {
    EndHooks().push_back(release);
}

int main(int argc, char** argv) {
    if (std::getenv(ChildVariable)) return RunAlone(argc, argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::vector<std::string> passed;
    bool listing = false;
    for (const std::string& argument : arguments) {
        listing |= argument.starts_with("--benchmark_list_tests");
        // The results go to the parent, which writes the one file.
        if (argument.starts_with("--benchmark_filter=") || argument.starts_with("--benchmark_out=") ||
            argument.starts_with("--benchmark_out_format="))
            continue;
        passed.push_back(argument);
    }
    if (listing) return RunAlone(argc, argv);
    // The library hands a child's results to its file reporter only when it has a file to write.
    passed.emplace_back("--benchmark_out=/dev/null");

    const std::string filter = FlagValue(arguments, "benchmark_filter");
    std::vector<std::string> list = {argv[0], "--benchmark_list_tests=true"};
    if (!filter.empty()) list.push_back("--benchmark_filter=" + filter);
    std::string names;
    ::setenv(ChildVariable, "1", 1);
    if (!Capture(list, names)) {
        std::fputs(names.c_str(), stderr);
        return 1;
    }
    std::vector<std::string> selected;
    for (size_t start = 0; start < names.size();) {
        const size_t end = names.find('\n', start);
        std::string name = names.substr(start, end - start);
        start = end == std::string::npos ? names.size() : end + 1;
        if (!name.empty()) selected.push_back(std::move(name));
    }

    benchmark::Initialize(&argc, argv);
    const bool console = FlagValue(arguments, "benchmark_format", "console") == "console";
    benchmark::BenchmarkReporter* const shown = console ? nullptr : benchmark::CreateDefaultDisplayReporter();
    const std::string outName = FlagValue(arguments, "benchmark_out");
    std::ofstream outFile;
    std::unique_ptr<benchmark::BenchmarkReporter> kept;
    if (!outName.empty()) {
        outFile.open(outName);
        if (!outFile.is_open()) {
            std::cerr << "invalid file name: '" << outName << "'" << std::endl;
            return 1;
        }
        kept = ReporterFor(FlagValue(arguments, "benchmark_out_format", "json"));
        kept->SetOutputStream(&outFile);
        kept->SetErrorStream(&outFile);
    }
    benchmark::BenchmarkReporter::Context context;
    context.name_field_width = 10;
    for (const std::string& name : selected) context.name_field_width = std::max(context.name_field_width, name.size());
    for (benchmark::BenchmarkReporter* reporter : {shown, kept.get()}) {
        if (reporter) reporter->ReportContext(context);
    }
    if (console) {
        std::printf("Each benchmark runs alone, in a process of its own.\n");
        std::fflush(stdout);
    }

    Gathered gathered(shown, kept.get());
    int failed = 0;
    for (const std::string& name : selected) {
        const int results = ::memfd_create("quor-bench-results", 0);
        if (results < 0) {
            std::perror("quor-bench: a file for a benchmark's results");
            return 1;
        }
        std::vector<std::string> run = {argv[0], "--benchmark_filter=^" + EscapeForRegex(name) + "$"};
        run.insert(run.end(), passed.begin(), passed.end());
        const std::string descriptor = std::to_string(results);
        const bool ended = RunAgain(
            run,
            [&] {
                ::setenv(ResultsVariable, descriptor.c_str(), 1);
                // Standard output carries the document; whatever a benchmark prints goes beside it.
                if (!console) ::dup2(STDERR_FILENO, STDOUT_FILENO);
            },
            [] {});
        const bool read = gathered.Add(ReadBack(results));
        ::close(results);
        if (!ended || !read) {
            std::fprintf(stderr, "%s did not end well\n", name.c_str());
            ++failed;
        }
    }
    for (benchmark::BenchmarkReporter* reporter : {shown, kept.get()}) {
        if (reporter) reporter->Finalize();
    }
    return failed == 0 ? 0 : 1;
}
