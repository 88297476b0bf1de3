#pragma once

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

class CampaignData;
class ChapterMapLocator;
class ItemDataListItem;
class IRequirementChecker;
class SpriteLoaderBehaviour;
class UberButton;

/// One campaign step on the chapter map: its number and chapter name, its picture and the player's best room,
/// greyed while the step's requirements are not met.
class ChapterSelectWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(ChapterSelectWidget);

public:
    bool Available() const { return m_Available; }
    const Ref<CampaignData>& Data() const { return m_Data; }
    const Ref<ChapterMapLocator>& Locator() const { return m_Locator; }
    bool IsSelected() const { return m_Selected; }

    virtual void Initialize(const Ref<CampaignData>& data, const Ref<ChapterMapLocator>& locator);
    void OnOpen(bool selected);
    void OnClose();
    /// Changes the look only when the state differs.
    void SetSelected(bool selected);
    void ShowChapterProgress();
    void ShowVorrelProgress();
    void OnInfoClicked();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void ApplySelected(bool selected);

    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_ProgressText;
    Ref<engine::Image> m_ProgressBar;
    Ref<engine::Image> m_ChapterProgressBar;
    Ref<engine::Image> m_VorrelProgressBar;
    Ref<engine::Image> m_VorrelIcon;
    Ref<SpriteLoaderBehaviour> m_ChapterSprite;
    Ref<RizevController> m_SelectedController = New<RizevController>();
    Ref<RizevController> m_DeselectedController = New<RizevController>();
    Ref<RizevController> m_AvailableController = New<RizevController>();
    Ref<RizevController> m_UnavailableController = New<RizevController>();
    Ref<UberButton> m_InfoButton;
    bool m_Available = true;
    bool m_Selected = false;
    Ref<CampaignData> m_Data;
    Ref<ChapterMapLocator> m_Locator;
    Ref<IRequirementChecker> m_RequirementChecker;
};

/// A row of a list-style chapter picker; a tap on an available one opens the hub on its step.
class ChapterListItem : public engine::Behaviour {
    QUOR_TYPE(ChapterListItem);

public:
    void SetChapter(const Ref<CampaignData>& data) { m_Data = data; }
    virtual void Initialize();
    virtual void OnClick();
    void SetSelected(bool selected);
    bool Available() const { return m_Available; }

private:
    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_ProgressText;
    Ref<engine::SceneObject> m_SelectedLayer;
    bool m_Available = true;
    Ref<CampaignData> m_Data;
    Ref<IRequirementChecker> m_RequirementChecker;
};

/// The relic that a campaign step's chapter holds, in the chapter-unlocked menu, with a check on it once owned.
class ChapterRelicsWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(ChapterRelicsWidget);

public:
    void Initialize(const Ref<CampaignData>& campaign, bool checkOwned);
    /// Changes the look only when the state differs.
    void SetSelected(bool selected);
    bool IsSelected() const { return m_Selected; }
    /// The item's tooltip at the row, unless a tooltip is open.
    void OnClick(const Ref<ItemDataListItem>& row);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;

    Ref<ItemDataListItem> m_ItemExample;
    Ref<engine::Transform> m_ItemHolder;
    Ref<engine::SceneObject> m_Checkmark;
    Ref<engine::SceneObject> m_Fade;
    Ref<RizevController> m_SelectedController = New<RizevController>();
    Ref<RizevController> m_DeselectedController = New<RizevController>();
    bool m_Selected = false;
    Ref<ItemDataListItem> m_Relic;
};
