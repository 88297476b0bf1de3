#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/util/assets/so_cache_name.h"
#include "data/values/tunable_value.h"

/// A stat that content defines: its key is the asset's name, and its default depends on its class.
class SOStat : public Core::SOCacheName {
    QUOR_TYPE(SOStat);

public:
    /// Converted on the first call and kept.
    const TunableValueRT& GetDefaultValue() const;
    /// The number of the name among stat keys (`AppliedStats::KeyIdOf`), found on the first call and kept while the
    /// name's hash stands.
    uint32_t StatKey() const;
    virtual TunableValue GetDefaultValueRaw() const { return TunableValue::ZERO; }
    /// Also forgets the kept default.
    void OnValidate() override;

    /// The text of "Stat_" and the name.
    std::string LocalizedName() const;
    /// The text of "StatKicker_" and the name.
    std::string LocalizedKickerName() const;
    bool TryGetKickerName(std::string& name) const;

private:
    mutable std::optional<TunableValueRT> m_ConstantValueRT;
    mutable uint32_t m_StatKey = 0;
    mutable int32_t m_StatKeyHash = 0;
};

/// Any stat that a unit's stats may hold; the key of the `Unit` stat values.
class SOStatUnit : public SOStat {
    QUOR_TYPE(SOStatUnit);
};

enum class CoreUnitStat;

/// A core stat reached through an asset; the key of the `Core` stat values.
class SOStatCore : public SOStatUnit {
    QUOR_TYPE(SOStatCore);

public:
    CoreUnitStat CoreState() const { return m_CoreState; }
    TunableValue GetDefaultValueRaw() const override;

private:
    CoreUnitStat m_CoreState{};
};

/// A stat whose default is written on the asset.
class SOStatUnitData : public SOStatUnit {
    QUOR_TYPE(SOStatUnitData);

public:
    TunableValue GetDefaultValueRaw() const override { return m_DefaultValue; }

private:
    TunableValue m_DefaultValue;
};

/// A stat whose default is the global stat row of the asset's name.
class SOStatGlobalData : public SOStatUnit {
    QUOR_TYPE(SOStatGlobalData);

public:
    /// A missing row is a developer error, and gives zero.
    TunableValue GetDefaultValueRaw() const override;
};
