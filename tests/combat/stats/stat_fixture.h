/*
 * Builds stat keys from short literals and acts as the project's asset source while a test runs,
 * so tables loaded by the test can refer to those keys by name. The Make methods store each key in
 * one map, and the asset lookups answer from that map alone. A key must therefore be made before
 * anything that names it is loaded.
 */
#pragma once

#include <map>
#include <string>

#include "combat/stats/so_stat.h"
#include "data/authoring/project_assets.h"
#include "support/content.h"
#include "support/engine_test.h"

/// Stat keys of each kind, made from literals. Sheets that the test loads may name them.
class StatTest : public EngineTest, private ProjectAssets {
protected:
    // The fixture is the current asset source for its own lifetime. The destructor clears it so
    // that no pointer to a finished test stays behind.
    StatTest() { SetCurrent(this); }
    ~StatTest() override { SetCurrent(nullptr); }

    template <class T = SOStatUnit>
    Ref<T> MakeStat(const std::string& name, const std::string& fields = "") {
        const Ref<T> stat = Cast<T>(test::BuildAsset(Concat("{ ", TypeOf<T>().Name(), ": {", fields, "} }"), name));
        // Making a second key under the same name replaces the first in lookups.
        m_Stats[name] = stat;
        return stat;
    }
    /// A `SOStatUnitData` with that default.
    Ref<SOStatUnitData> MakeDataStat(const std::string& name, float value) {
        // The int part is cut toward zero: 2.5 gives Float 2.5 and Int 2.
        return MakeStat<SOStatUnitData>(
            name, Concat("DefaultValue: { Float: ", value, ", Int: ", static_cast<int>(value), " }"));
    }
    Ref<SOStatCore> MakeCoreStat(const std::string& name, const std::string& core) {
        return MakeStat<SOStatCore>(name, Concat("CoreState: \"", core, "\""));
    }

    /// One made before.
    Ref<SOStat> Stat(const std::string& name) const { return m_Stats.at(name); }

private:
    // A name counts only if its key is of the asked type or derived from it.
    bool Exists(std::string_view name, const engine::Type& type, std::string_view) const override {
        const auto found = m_Stats.find(std::string(name));
        return found != m_Stats.end() && found->second->GetType().IsA(type);
    }
    bool IsSprite(std::string_view) const override { return false; }
    bool HasComponent(std::string_view, const engine::Type&, std::string_view) override { return false; }
    Ref<Object> Load(std::string_view name, const engine::Type& type) override {
        return Exists(name, type, "") ? m_Stats.at(std::string(name)) : nullptr;
    }
    Ref<Object> LoadOrCreate(std::string_view name, const engine::Type& type, std::string_view) override {
        return Load(name, type);
    }

    std::map<std::string, Ref<SOStat>> m_Stats;
};
