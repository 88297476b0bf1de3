#pragma once

#include <array>
#include <deque>

#include "items/rewards/sequence_menu_data.h"
#include "ui/animation/rizev_context.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Animator;
class Image;
} // namespace engine

class ItemData;
class KickerItem;
class RizevController;

/// The record of a fly-in: every reward is an item that can fly to the HUD, or to the caller's target.
class CurrencySequenceMenuData : public SequenceMenuData {
public:
    CurrencySequenceMenuData(::RewardType rewardType, std::span<const ::Inventory::Entry> items,
                             Delegate<void()> onComplete, Ref<engine::Transform> flyToTarget)
        : SequenceMenuData(rewardType, items, std::move(onComplete), std::move(flyToTarget)) {}

    /// Currencies, materials and consumables fly; not their subclasses.
    static bool IsCurrencySequenceItem(const ItemData& item);
};

/// One piece that bursts out from the start point and then flies to its target.
class CurrencySequenceItem : public engine::Behaviour {
    QUOR_TYPE(CurrencySequenceItem);

public:
    const Ref<RizevController>& BurstOut() const { return m_BurstOut; }
    const Ref<RizevController>& FlyToTarget() const { return m_FlyToTarget; }
    const Ref<engine::Animator>& Animator() const { return m_Animator; }
    const Ref<engine::Image>& Image() const { return m_Image; }

    /// Starts the flight again from the start.
    void Restart();
    void Stop();
    bool IsPlaying() const { return m_Flight.IsRunning(); }

    Vector3 StartPosition{};
    Vector3 MidPosition{};
    Ref<engine::Transform> TargetLocation;

private:
    void Awake() override;
    void Start() override;
    Routine Sequence();

    Ref<RizevController> m_BurstOut = New<RizevController>();
    Ref<RizevController> m_FlyToTarget = New<RizevController>();
    /// Kept, so that a pooled piece flies again without allocating.
    Ref<RizevPositionContext> m_BurstContext = New<RizevPositionContext>(Vector3{});
    Ref<RizevPositionContext> m_FlyContext = New<RizevPositionContext>(Vector3{});
    Ref<engine::Animator> m_Animator;
    Ref<engine::Image> m_Image;
    RoutineHandle m_Flight;
};

/// Bursts pieces of each gained item out and flies them to where the HUD shows that item, with a "+count" for each;
/// it closes when the last piece has landed. The pieces are kept for the next fly-in.
class CurrencySequenceMenu : public OverlayMenuT<CurrencySequenceMenuData> {
    QUOR_TYPE(CurrencySequenceMenu);

public:
    static constexpr std::array<float, 5> STAGGER_KICKER_HEIGHTS{0, 1, 0.5f, 0.25f, 0.75f};

    SortOrder GetSortOrder() const override { return static_cast<SortOrder>(2499); }
    /// Used by the next open only.
    void SetStartPosition(const Ref<engine::Transform>& transform) { m_RequestedStartPosition = transform; }

    /// The pieces of each shown reward, in reward order.
    const std::vector<std::vector<Ref<CurrencySequenceItem>>>& ActivePieces() const { return m_ActivePrefabs; }
    const std::vector<Ref<KickerItem>>& Kickers() const { return m_KickerList; }
    /// The spray radius of a reward of that count.
    float BurstRadius(int32_t count) const;

private:
    void OnOpen(const Ref<CurrencySequenceMenuData>& data) override;
    void OnClosed() override;

    void ReturnToPool();
    void GetOrCreatePrefabs(const CurrencySequenceMenuData& data);
    void SetTemplatesShown(bool shown);
    bool TryPickTemplate(const ItemData& item, Ref<CurrencySequenceItem>& prefab, bool& ownImage,
                         Ref<engine::Transform>& target) const;
    Ref<CurrencySequenceItem> TakePiece(const Ref<CurrencySequenceItem>& prefab, const ItemData& item, bool ownImage);
    Routine CloseCoroutine();

    Ref<CurrencySequenceItem> m_CoinPrefab;
    Ref<CurrencySequenceItem> m_GemPrefab;
    Ref<CurrencySequenceItem> m_DefaultCurrencyPrefab;
    Ref<CurrencySequenceItem> m_MaterialPrefab;
    Ref<CurrencySequenceItem> m_ConsumablesPrefab;
    Ref<KickerItem> m_KickerPrefab;
    Ref<engine::Transform> m_DefaultTarget;
    Ref<engine::Transform> m_DailyDashTarget;
    Ref<engine::Transform> m_DefaultStartingPosition;
    Ref<engine::Transform> m_BurstOffsetPosition;
    int32_t m_MaxPrefabs = 24;
    float m_MinBurstRadius = 100;
    float m_MaxBurstRadius = 300;

    std::vector<Ref<KickerItem>> m_KickerList;
    std::deque<Ref<CurrencySequenceItem>> m_PrefabPool;
    /// Keyed by each reward's (item ID, count), in reward order.
    std::vector<::Inventory::Entry> m_ActiveKeys;
    std::vector<std::vector<Ref<CurrencySequenceItem>>> m_ActivePrefabs;
    Ref<engine::Transform> m_RequestedStartPosition;
};
