#pragma once

#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "items/consumables/consumable_data.h"
#include "run/battle_context.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Json;
} // namespace engine

class ChapterData;
class ConsumablesActivation;
class ConsumablesListItem;
class CostButton;
class IEventChapterController;

/// Which of the popup's play buttons is shown.
enum class ConsumablesButtonPopupStyle { Default = 0, Green = 1, Last = 2 };

/// What a screen that starts a run hands the consumables popup. `OnPlay` starts the run with the popup's opening
/// UUID.
class ConsumablesPopupData : public IMenuData {
public:
    using PlayCallback = Delegate<void(const std::string&)>;

    ConsumablesPopupData(Ref<::ChapterData> chapter, ::ConsumablesButtonPopupStyle style, PlayCallback onPlay,
                         BattleContext::BattleType battleType,
                         Ref<IEventChapterController> chapterController = nullptr);

    std::string ChapterID;
    Ref<::ChapterData> ChapterData;
    ::ConsumablesButtonPopupStyle ConsumablesButtonPopupStyle = ::ConsumablesButtonPopupStyle::Default;
    BattleContext::BattleType BattleType = BattleContext::BattleType::Campaign;
    /// The event chapter's controller when an event's chapter menu opened the popup; none outside events. Only kept.
    Ref<IEventChapterController> ChapterController;
    PlayCallback OnPlay;
};

/// The consumables held when the popup opened or closed, one datum per consumable row in table order. Written without
/// white space as {"data":[{"id":…,"co":…}]}, each datum with "se" too once the selection is known.
struct ConsumablesInventoryRecord {
    struct Datum {
        std::string ID;
        int32_t Count = 0;
        std::optional<bool> Selected;
    };

    /// The counts held now, with the selection flags when `selected` is given.
    static ConsumablesInventoryRecord Take(const std::vector<std::string>* selected);
    std::string ToJson() const;

    std::vector<Datum> Data;
};

/// What the analytics of the popup's opening read.
struct ConsumablesPopupOpenedAnalyticsData {
    std::string UUID;
    std::string Trigger;
    /// Never filled by the popup.
    std::string ContextUUID;
    ConsumablesInventoryRecord InventoryData;
    /// The record's JSON, or the analytics' over-limit text when it is too long to send.
    std::string InventoryDataAsString;
};

/// What the analytics of the popup's closing read.
struct ConsumablesPopupClosedAnalyticsData {
    std::string UUID;
    std::string Trigger;
    std::string ContextUUID;
    ConsumablesInventoryRecord InventoryData;
};

/// The choice of consumables before a run: it lists those offered for the kind of battle with the counts held, lets
/// the player pick one of each type, switches the pick on through the server and then starts the run.
class ConsumablesPopup : public PopupMenuT<ConsumablesPopupData> {
    QUOR_TYPE(ConsumablesPopup);

public:
    /// A JSON text that analytics can send: longer ones become the over-limit text, with a warning.
    static std::string CapForAnalytics(const std::string& json);

    bool CloseOnBackgroundClicked() const override { return true; }

    /// False, with nothing changed, when the type already has a selection.
    bool TryAddConsumable(const std::string& type, const Ref<ConsumableData>& consumable);
    /// Deselects the type when `consumable` is its selection.
    void RemoveConsumable(const std::string& type, const Ref<ConsumableData>& consumable);
    void OnAddButtonClicked(const Ref<ConsumableData>& consumable);
    /// Rebuilds the list, which empties the selection.
    void OnRefresh();
    /// Switches the selection on, then plays. Ignored while switching on is under way.
    void ActivateConsumables();

    const ConsumablesPopupOpenedAnalyticsData& OpenedAnalyticsData() const { return m_OpenedAnalyticsData; }
    const ConsumablesPopupClosedAnalyticsData& ClosedAnalyticsData() const { return m_ClosedAnalyticsData; }
    const std::vector<Ref<ConsumablesListItem>>& ListItems() const { return m_ConsumableWidgets; }
    const OrderedMap<std::string, Ref<ConsumableData>>& SelectedConsumables() const { return m_SelectedConsumables; }

private:
    void Awake() override;
    void OnOpen(const Ref<ConsumablesPopupData>& data) override;
    void OnClosing() override;

    void ShowPlayButton(const ::ChapterData& chapter);
    void ClearList();
    void FillList();
    void OnActivated();
    void Play();

    std::vector<Ref<CostButton>> m_PlayButtons;
    Ref<ConsumablesListItem> m_ConsumableWidgetExample;
    Ref<engine::Transform> m_ConsumableWidgetParent;

    Ref<ConsumablesPopupData> m_Data;
    std::vector<Ref<ConsumablesListItem>> m_ConsumableWidgets;
    OrderedMap<std::string, Ref<ConsumableData>> m_SelectedConsumables;
    /// The requests of the last play, which know what the server has confirmed.
    Ref<ConsumablesActivation> m_ActiveConsumables;
    ConsumablesButtonPopupStyle m_ConsumablesButtonPopupStyle = ConsumablesButtonPopupStyle::Default;
    ConsumablesPopupOpenedAnalyticsData m_OpenedAnalyticsData;
    ConsumablesPopupClosedAnalyticsData m_ClosedAnalyticsData;
};
