/*
 * Times two kinds of data work against a library peer: evaluating a formula with Equation and with
 * muParser, and finding rows by ID through IdentifierDB and through a std::unordered_map. Both
 * sides of a pair get the same input: one formula, or the same 10,000 rows asked for in the same
 * shuffled order.
 */
#include <random>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include "act/equations/equation_tables.h"
#include "support/allocations.h"

namespace {

constexpr const char* FORMULA = "base * 1.5 + max(level, 3) * 20";
constexpr int ROWS = 10000;

void EvaluateEquation(benchmark::State& state) {
    const Ref<Equation> equation = Equation::Create(FORMULA);
    Equations::Identifiers values{{"base", 100}, {"level", 1}};
    double& level = values["level"];
    // Evaluated once before counting, so that the counter sees a repeated evaluation and not the
    // work of a first one.
    equation->Evaluate(values);
    size_t allocations = 0;
    {
        const AllocationCounter counter;
        equation->Evaluate(values);
        allocations = counter.Count();
    }
    for (auto _ : state) {
        // A new level each time keeps the input changing: levels 2 and 3 both give 150 + 60 = 210,
        // level 4 gives 230.
        ++level;
        benchmark::DoNotOptimize(equation->Evaluate(values));
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}

void EvaluateWithMuparser(benchmark::State& state) {
    double base = 100;
    double level = 1;
    mu::Parser parser;
    // The parser keeps the address and not the value, so the loop's change to `level` reaches the
    // next Eval without defining it again.
    parser.DefineVar("base", &base);
    parser.DefineVar("level", &level);
    parser.SetExpr(FORMULA);
    for (auto _ : state) {
        ++level;
        benchmark::DoNotOptimize(parser.Eval());
    }
}

RowList MakeRows() {
    RowList rows;
    for (int i = 0; i < ROWS; ++i) rows.push_back(DataBin::Create<IdentifierData>(fmt::format("Item_{}", i)));
    return rows;
}

/// Asks for every ID in a shuffled order, and reads a field of each row found.
template <class Find>
void LookUp(benchmark::State& state, const RowList& rows, Find find) {
    std::vector<std::string> ids;
    for (const Ref<IDataDictItem>& row : rows) ids.push_back(row->ID());
    // The fixed seed gives every run, and both lookups, the same order.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(1));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(find(ids[next])->Value());
        if (++next == ids.size()) next = 0;
    }
}

void TableLookup(benchmark::State& state) {
    const RowList rows = MakeRows();
    const Ref<IdentifierDB> stored = New<IdentifierDB>();
    stored->EditorSetRawData(New<RawTableData>(rows));
    DBManager::Initialize("Base", {stored});
    LookUp(state, rows, [](const std::string& id) { return IdentifierDB::Get(id); });
    // The tables are global, so they are dropped here rather than left for the next benchmark.
    DBManager::Clear();
}

void UnorderedMapLookup(benchmark::State& state) {
    const RowList rows = MakeRows();
    std::unordered_map<std::string, const IdentifierData*> map;
    // The map holds bare pointers; `rows` keeps the rows alive until the loop is over.
    for (const Ref<IdentifierData>& row : CastRows<IdentifierData>(rows)) map.emplace(row->ID(), row.Get());
    LookUp(state, rows, [&](const std::string& id) { return map.at(id); });
}

} // namespace

BENCHMARK(EvaluateEquation)->Name("EvaluateEquation/quor");
BENCHMARK(EvaluateWithMuparser)->Name("EvaluateEquation/peer");
BENCHMARK(TableLookup)->Name("TableLookup/quor");
BENCHMARK(UnorderedMapLookup)->Name("TableLookup/peer");
