#pragma once

#include <string>
#include <vector>

#include "fx/models/image_model_viewer_context.h"
#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "meta/talents/talent_data.h"
#include "ui/menus/menu_kinds.h"

class CostButton;
class InventoryTransaction;
class ItemDispenserDisplayEntryWidget;
class ItemExchangeResult;
class RizevController;
class StatUpgradeBurst;
class UberButton;

namespace engine {
class CanvasGroup;
class Image;
class RawImage;
class Text;
} // namespace engine

/// A relic model on the relic stage, playing the node or trigger that tells how far it is assembled. It always loads
/// anew.
class RelicModelViewerContext : public ImageModelViewerContext {
public:
    explicit RelicModelViewerContext(Ref<engine::RawImage> image);

    bool ForceReload() const override { return true; }
    void OnInstantiate(const Ref<ModelViewerModelBehaviour>& model, const Ref<ModelViewerStageBehaviour>&) override;
    void UpdateAnimation();
    bool IsPlaying() const;

private:
    Ref<ModelViewerModelBehaviour> m_ModelView;
};

/// A relic's completion reward ability: its picture, grey while unclaimed when so set, and its tooltip on a press.
class TalentAbilityWidget : public engine::Behaviour {
    QUOR_TYPE(TalentAbilityWidget);

public:
    void Setup(const Ref<TalentSetData>& set);

private:
    void Start() override;
    void OnButtonClick();

    Ref<engine::Image> m_Icon;
    Ref<UberButton> m_Button;
    bool m_CheckIfClaimed = false;
    Ref<engine::SceneObject> m_LockedState;
    Ref<TalentSetData> m_TalentSetData;
};

/// One piece in the talent list: its picture, texts, level and bonus, and the cost button of its next upgrade.
class TalentsListItem : public engine::Behaviour, public IBreadcrumbItem {
    QUOR_TYPE(TalentsListItem);

public:
    /// Without a piece, shows its own again.
    void Initialize(const Ref<TalentData>& talent = nullptr);
    const Ref<TalentData>& Talent() const { return m_TalentData; }
    bool GetState(std::string_view stateName) const override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpgradeClicked();
    void ShowResourceTooltip();
    void ShowTooltip(const std::string& key);
    void OnUpgradeBypass(const Ref<ItemExchangeResult>& result);
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);

    Ref<engine::Image> m_TalentPartImage;
    Ref<engine::CanvasGroup> m_TalentPartCanvas;
    Ref<engine::Text> m_TalentTitle;
    Ref<engine::Text> m_TalentDescription;
    Ref<engine::Text> m_TalentStat;
    Ref<engine::SceneObject> m_LevelLayoutContainer;
    Ref<engine::Text> m_LevelCounter;
    Ref<engine::Text> m_LevelMax;
    Ref<CostButton> m_UpgradeButton;
    Ref<engine::Text> m_UpgradeStat;
    Ref<engine::SceneObject> m_LayoutPanel;
    Ref<engine::SceneObject> m_BottomInfoPanel;
    Ref<engine::SceneObject> m_BottomTextPanel;
    Ref<engine::Text> m_NoRelicText;
    Ref<engine::Text> m_MaxLevelText;
    Ref<TalentData> m_TalentData;
};

/// One relic: its name, pieces found, model, completion bonus and one row per piece; the arrows step through all
/// relics.
class TalentsListMenu : public FullscreenMenuT<TalentSetData> {
    QUOR_TYPE(TalentsListMenu);

public:
    static constexpr const char* kModelStageName = "Relic_Orvane_Stage";

    void Refresh();
    const Ref<TalentSetData>& CurrentRelic() const { return m_CurrentRelic; }
    const std::vector<Ref<TalentsListItem>>& Rows() const { return m_TalentsListItems; }
    bool HasModelContext() const { return static_cast<bool>(m_ModelContext); }
    void OnRightArrowClicked();
    void OnLeftArrowClicked();

private:
    void Awake() override;
    void OnOpen(const Ref<TalentSetData>& set) override;
    void OnFinishedOpening() override;
    void OnClosing() override;
    void OnClosed() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    void CleanUp();
    void IndexRelics();
    void SetupCompletionBonus();
    void SetUpModelViewer();
    void PopModelContext();
    void OnInfoButtonClicked();
    void OnExitClicked() { CloseMenu(); }
    void ShowRelicAt(int index);

    Ref<engine::SceneObject> m_RelicContainer;
    Ref<engine::RawImage> m_RelicImage;
    Ref<UberButton> m_ExitButton;
    Ref<engine::Text> m_RelicName;
    Ref<engine::Text> m_PartsFound;
    Ref<engine::Transform> m_TalentsPanel;
    Ref<TalentsListItem> m_RowTemplate;
    Ref<TalentAbilityWidget> m_TalentAbilityWidget;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_CompletionRewardWidgets;
    Ref<RizevController> m_CompleteController = New<RizevController>();
    Ref<RizevController> m_NotCompleteController = New<RizevController>();
    Ref<UberButton> m_InfoButton;
    Ref<UberButton> m_RightArrowButton;
    Ref<UberButton> m_LeftArrowButton;
    std::vector<Ref<TalentsListItem>> m_TalentsListItems;
    Ref<RelicModelViewerContext> m_ModelContext;
    Ref<TalentSetData> m_CurrentRelic;
    int m_CurrentRelicIndex = 0;
    std::vector<Ref<TalentSetData>> m_RelicList;
};

/// The upgrade of one piece: its bonus now and after, the coin and shard costs, and the upgrade with a stat burst.
class TalentUpgradePopup : public PopupMenuT<TalentData> {
    QUOR_TYPE(TalentUpgradePopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    bool UpgradeInProgress() const { return m_UpgradeInProgress; }
    void OnUpgradeClicked() { UpgradeTalent(nullptr); }

private:
    void Awake() override;
    void OnOpen(const Ref<TalentData>& talent) override;
    void OnClosed() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    void Initialize(const Ref<TalentData>& talent);
    void UpdateCurrentStatText();
    void ResetStatTexts();
    void UpgradeTalent(const Ref<IResourceAnalyticsSpecialContext>& context);
    void ShowResourceTooltip();
    void ShowTooltip(const std::string& key);
    void OnExitClicked();
    void OnTalentUpgradeSuccess();
    void OnTalentUpgradeError();

    Ref<engine::Text> m_TitleText;
    Ref<engine::Image> m_RelicPieceImage;
    Ref<engine::Text> m_LevelText;
    Ref<engine::Text> m_TalentName;
    Ref<engine::Text> m_TalentDescription;
    Ref<engine::Text> m_CurrentStat;
    Ref<engine::Text> m_NewStat;
    Ref<engine::Text> m_StatIncrease;
    Ref<engine::Image> m_CoinIcon;
    Ref<engine::Text> m_CoinCost;
    Ref<engine::Image> m_ShardIcon;
    Ref<engine::Text> m_ShardCost;
    Ref<CostButton> m_UpgradeButton;
    Ref<engine::Text> m_UpgradeButtonText;
    Ref<engine::SceneObject> m_UpgradeBreadcrumb;
    Ref<UberButton> m_ExitButton;
    Ref<UberButton> m_BGExitButton;
    Ref<RizevController> m_UpgradeAnimation;
    Ref<StatUpgradeBurst> m_StatUpgradeBurst;
    Ref<TalentData> m_TalentData;
    bool m_UpgradeInProgress = false;
};

/// The text of a progression stat's value as the talent menus write it, by the row's first display type; empty for
/// the types that write nothing.
std::string TalentStatText(StatDisplayType type, float value);
