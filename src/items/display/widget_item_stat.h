#pragma once

#include <string>

#include "items/display/widget_item_list.h"

namespace engine {
class Text;
}

/// A stat and its change, as finished texts. Either value may be empty.
class WidgetItemStatData : public IWidgetItemData {
public:
    WidgetItemStatData(std::string name, std::string oldValue, std::string newValue)
        : LocalizedName(std::move(name)), OldValue(std::move(oldValue)), NewValue(std::move(newValue)) {}

    std::string LocalizedName;
    std::string OldValue;
    std::string NewValue;
};

/// A stat line. Its arrow shows when there is both an old and a new value.
class WidgetItemStat : public engine::Behaviour, public IWidgetItem {
    QUOR_TYPE(WidgetItemStat);

public:
    Ref<engine::SceneObject> GetAttachedObject() const override { return GetSceneObject(); }
    void Setup(const Ref<IWidgetItemData>& data) override;

private:
    Ref<engine::Text> m_StatNameTxt;
    Ref<engine::Text> m_NewValueTxt;
    Ref<engine::Text> m_OldValueTxt;
    Ref<engine::SceneObject> m_Arrow;
};

class BaseAbilityData;
class ProgressionStatData;

/// An ability and the stats that fill its description's numbers.
class WidgetItemAbilityData : public IWidgetItemData {
public:
    WidgetItemAbilityData(Ref<BaseAbilityData> ability, Ref<ProgressionStatData> stats)
        : Ability(std::move(ability)), Stats(std::move(stats)) {}

    Ref<BaseAbilityData> Ability;
    Ref<ProgressionStatData> Stats;
};

/// A line with an ability's description.
class WidgetItemAbility : public engine::Behaviour, public IWidgetItem {
    QUOR_TYPE(WidgetItemAbility);

public:
    Ref<engine::SceneObject> GetAttachedObject() const override { return GetSceneObject(); }
    void Setup(const Ref<IWidgetItemData>& data) override;

private:
    Ref<engine::Text> m_AbilityDescriptionTxt;
};
