#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/behaviour.h"
#include "engine/text/text_settings.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
} // namespace engine

class BonusRewardListItem;
class IChallengeToastData;
class ItemData;
class ItemDataListItem;
class PerkEntry;
template <class TEntry>
class DataToEntryFactory;
class RizevBehaviour;
class UberButton;

/// How the results lay out their reward cards.
struct ResultsGridLayout {
    int Columns = 4;
    engine::TextAnchor Alignment = engine::TextAnchor::MiddleCenter;

    /// For `cards` cards, `perRow` to a row and `onScreen` shown in those rows; more make two rows.
    static ResultsGridLayout For(int cards, int perRow, int onScreen);
};

/// A progressed challenge that the results may show in their overlay.
struct ChallengeToast {
    Ref<IChallengeToastData> Data;
    float Priority = 0;
};

/// Keeps the `capacity` toasts of highest priority, in the order they came; a newcomer takes the place of the first
/// of the lowest only when it is strictly higher.
class ChallengeToastList {
public:
    explicit ChallengeToastList(int capacity = 3) : m_Capacity(capacity) {}

    bool TryAddChallengeToast(const ChallengeToast& toast);
    void Clear() { m_Toasts.clear(); }
    void SetCapacity(int capacity) { m_Capacity = capacity; }
    const std::vector<ChallengeToast>& Toasts() const { return m_Toasts; }

private:
    void UpdateLowestPriority();

    std::vector<ChallengeToast> m_Toasts;
    int m_Capacity;
    float m_ChallengeLowestPriority = -2147483648.0f;
    int m_ChallengeLowestPriorityIndex = 0;
};

/// The results of a run inside the battle-complete menu: the chapter and the rooms reached, a new-record mark, the
/// reward cards, the challenges that moved, and the account's experience bar filling up. It plays as a timed sequence
/// that a tap skips; then the same control ends the run.
class BattleCompleteSubmenu : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(BattleCompleteSubmenu);

public:
    /// Each time the results are shown.
    void OnSetup();
    void CleanUp();
    void SkipMenuSequence();
    void SetPostSequenceState();
    void EnableExitButton();
    void OnRewardsAnimationComplete();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    bool SequenceSkipped() const { return m_SkipSequence; }
    const std::vector<Ref<BonusRewardListItem>>& LootListItems() const { return m_LootListItems; }
    const ChallengeToastList& ChallengeToasts() const { return m_ChallengeData; }
    int AxpEarned() const { return m_AxpEarned; }
    int BonusAxpEarned() const { return m_BonusAxpEarned; }
    const Ref<UberButton>& SkipButton() const { return m_SkipSequenceButton; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SetupStaticObjects();
    void SetupDungeonContent(int roomsReached);
    void CollectChallengeToasts();
    void CreateListItems();
    void CreateListItem(const Ref<ItemData>& item, int quantity);
    /// A card for each perk that the run unlocked.
    void CreatePerkEntries();
    void SortRewardListItems();
    void OnItemClicked(const Ref<ItemDataListItem>& item);
    void OpenChallengeOverlay();
    Routine ChallengeOverlayStep(float delay);
    Routine RewardsStep(bool overlayUsed);
    Routine CloseStep();
    Routine ExperienceBar();
    void StopFills();

    Ref<engine::SceneObject> m_Rewards;
    Ref<RizevController> m_ExpGainedAnimate = New<RizevController>();
    Ref<RizevController> m_ExpGainedAnimateNoDelay = New<RizevController>();
    Ref<RizevController> m_LevelUpAnimate = New<RizevController>();
    Ref<RizevBehaviour> m_ProgressSeqController;
    Ref<RizevController> m_RewardsController = New<RizevController>();
    std::vector<Ref<engine::SceneObject>> m_NewRecordObjects;
    std::vector<Ref<engine::Text>> m_ProgressTexts;
    std::string m_ProgressTextFormat;
    Ref<engine::Text> m_AreaText;
    Ref<engine::SceneObject> m_PrimaryRewardImage;
    std::vector<Ref<engine::Text>> m_ChapterTexts;
    Ref<BonusRewardListItem> m_LootItemExample;
    Ref<engine::RectTransform> m_LootItemParent;
    int m_MaxRewardsPerRow = 4;
    int m_MaxRewardsOnScreen = 8;
    Ref<engine::Text> m_AccountLevelText;
    Ref<engine::Text> m_ExperienceText;
    Ref<engine::Slider> m_ExperienceSlider;
    Ref<engine::Image> m_ExpSliderFillTip;
    Ref<engine::SceneObject> m_NoRewardText;
    Ref<engine::SceneObject> m_ChapterBonusBadge;
    int m_MaxChallengeOverlayWidgets = 3;
    float m_ChallengeOverlayDelay = 3;
    Ref<UberButton> m_SkipSequenceButton;
    Ref<engine::Text> m_SkipSequenceButtonText;
    std::string m_TapToSkipLoc = "UI_TapToSkip";
    std::string m_TapToCloseLoc = "UI_TapToClose";
    float m_EnableCloseButtonDelay = 1;
    Ref<PerkEntry> m_PerkEntry;

    bool m_SkipSequence = false;
    std::vector<Ref<BonusRewardListItem>> m_LootListItems;
    int m_AxpEarned = 0;
    int m_BonusAxpEarned = 0;
    bool m_ChallengeOverlayPlayed = false;
    ChallengeToastList m_ChallengeData;
    Ref<DataToEntryFactory<PerkEntry>> m_PerkFactory;
};
