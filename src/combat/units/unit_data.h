#pragma once

#include <string>

#include "combat/units/unit_property.h"
#include "data/tables/data_table.h"

/// The row of a kind of unit: the templates that make it and what it is. Mobs and heroes derive their own rows.
class UnitData : public DataBin {
    QUOR_TYPE(UnitData);

public:
    const std::string& UnitPrefab() const { return m_UnitPrefab; }
    const std::string& ModelPrefab() const { return m_ModelPrefab; }
    const std::string& ModelViewerPrefab() const { return m_ModelViewerPrefab; }
    UnitProperty Properties() const { return m_Properties; }
    bool HasProperties(UnitProperty mask) const { return HasAnyProperty(m_Properties, mask); }
    bool HasAllProperties(UnitProperty mask) const { return HasEveryProperty(m_Properties, mask); }

protected:
    // A row names up to eight properties, one a column.
    void ImportProperty1(UnitProperty property) { m_Properties |= property; }
    void ImportProperty2(UnitProperty property) { m_Properties |= property; }
    void ImportProperty3(UnitProperty property) { m_Properties |= property; }
    void ImportProperty4(UnitProperty property) { m_Properties |= property; }
    void ImportProperty5(UnitProperty property) { m_Properties |= property; }
    void ImportProperty6(UnitProperty property) { m_Properties |= property; }
    void ImportProperty7(UnitProperty property) { m_Properties |= property; }
    void ImportProperty8(UnitProperty property) { m_Properties |= property; }

    std::string m_UnitPrefab;
    std::string m_ModelPrefab;
    std::string m_ModelViewerPrefab;
    UnitProperty m_Properties = UnitProperty::None;
};

/// A playable hero. A unit spawned from one becomes the main player.
class ToonData : public UnitData {
    QUOR_TYPE(ToonData);
};

class ToonDB : public DataBaseBin<ToonDB, ToonData> {};

/// Looks a unit row up among the mobs first, then the heroes.
namespace UnitDB {
Ref<UnitData> Get(std::string_view id);
bool TryGet(std::string_view id, Ref<UnitData>& data);
} // namespace UnitDB
