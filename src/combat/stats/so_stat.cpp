/*
 * Gives stat assets their name-based key, display texts and default value. A read of the default
 * goes through `GetDefaultValueRaw`, which subclasses answer from a core stat, an own field or a
 * global row, and the converted result stays on the asset until `OnValidate` clears it.
 */
#include "combat/stats/so_stat.h"

#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/stats/stat_data.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(SOStat) {}
QUOR_REGISTER(SOStatUnit) {}
QUOR_REGISTER(SOStatCore) {
    QUOR_FIELDS(m_CoreState);
}
QUOR_REGISTER(SOStatUnitData) {
    QUOR_FIELDS(m_DefaultValue);
}
QUOR_REGISTER(SOStatGlobalData) {}

const TunableValueRT& SOStat::GetDefaultValue() const {
    // The returned reference points into this cache, so it must not be held across `OnValidate`; a
    // changed source value shows only after that reset.
    if (!m_ConstantValueRT) m_ConstantValueRT.emplace(GetDefaultValueRaw());
    return *m_ConstantValueRT;
}

uint32_t SOStat::StatKey() const {
    // A rename through `SOCacheName` forgets the hash, and so the key.
    if (m_StatKey == 0 || m_StatKeyHash != NameHash()) {
        m_StatKey = AppliedStats::KeyIdOf(Name());
        m_StatKeyHash = NameHash();
    }
    return m_StatKey;
}

void SOStat::OnValidate() {
    SOCacheName::OnValidate();
    m_ConstantValueRT.reset();
    // Zero marks the key as not found, so the next `StatKey` looks it up again even if the name's
    // hash is unchanged.
    m_StatKey = 0;
}

std::string SOStat::LocalizedName() const {
    return LocUtil::Localize(Concat("Stat_", Name()));
}

std::string SOStat::LocalizedKickerName() const {
    return LocUtil::Localize(Concat("StatKicker_", Name()));
}

bool SOStat::TryGetKickerName(std::string& name) const {
    return LocUtil::TryLocalize(Concat("StatKicker_", Name()), name);
}

TunableValue SOStatCore::GetDefaultValueRaw() const {
    return CoreUnitStatExtentions::GetDefaultValueRaw(m_CoreState);
}

TunableValue SOStatGlobalData::GetDefaultValueRaw() const {
    Ref<GlobalStatData> row;
    if (GlobalStatDB::Exists() && GlobalStatDB::TryGet(Name(), row)) return row->Value();
    Core::DebugUtil::DevException(
        Concat("SOStatGlobalData.GetDefaultValueRaw() ", Name(), " must be added to GlobalStatData"));
    return TunableValue::ZERO;
}
