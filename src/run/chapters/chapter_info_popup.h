#pragma once

#include <vector>

#include "run/chapters/chapter_data.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

class CampaignData;
class GameMenu;
class UberButton;

/// A relic set of a location in the info popups: its picture and how many of its pieces the account holds.
class ChapterInfoRelicListItem : public engine::Behaviour {
    QUOR_TYPE(ChapterInfoRelicListItem);

private:
    Ref<engine::Image> m_RelicImage;
    Ref<engine::Text> m_RelicPieceCountText;
    Ref<engine::Text> m_RelicPieceTotalText;
    Ref<UberButton> m_Button;
    // TODO(meta): m_TalentSet and Setup(talentSet), once talent sets exist: picture, pieces held, pieces in all, and
    // the set's tooltip on a press.
};

/// The texts and pictures that the chapter and dungeon info popups share, with the rows of the location's relic sets.
struct ChapterInfoView {
    Ref<engine::Text> Title;
    Ref<engine::Text> Subtitle;
    Ref<engine::Text> BodyText;
    Ref<engine::Image> Image;
    Ref<engine::Image> ChapterImage;
    Ref<engine::Text> LocationNameText;
    Ref<engine::Text> LocationDescriptionText;
    Ref<engine::Text> LocationInfoText;
    Ref<ChapterInfoRelicListItem> ListItemExample;
    Ref<engine::Transform> ListItemParent;
    std::vector<Ref<ChapterInfoRelicListItem>>* Widgets = nullptr;

    /// A chapter of no main-campaign step is a developer error.
    void Show(const ChapterData& chapter, const std::string& imageName) const;
    void Clear() const;
};

/// The chapter's story, its picture, its location and the location's relic sets, over the chapter map.
class ChapterInfoPopup : public PopupMenuT<ChapterInfoData> {
    QUOR_TYPE(ChapterInfoPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    /// Plays the close animation, at whose end the popup closes.
    void CloseClicked() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<ChapterInfoData>& data) override;
    void OnClosed() override;
    void OnCloseOnEscapeButton() override { CloseClicked(); }
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    void OnMenuOpened(const GameMenu& menu);
    ChapterInfoView View();

    Ref<engine::Text> m_Title;
    Ref<engine::Text> m_Subtitle;
    Ref<engine::Text> m_BodyText;
    Ref<engine::Image> m_Image;
    Ref<engine::Image> m_ChapterImage;
    Ref<engine::Text> m_LocationNameText;
    Ref<engine::Text> m_LocationDescriptionText;
    Ref<engine::Text> m_LocationInfoText;
    Ref<ChapterInfoRelicListItem> m_ListItemExample;
    Ref<engine::Transform> m_ListItemParent;
    Ref<UberButton> m_BackgroundButton;
    Ref<RizevController> m_OpenInfoController = New<RizevController>();
    Ref<RizevController> m_CloseInfoController = New<RizevController>();
    std::vector<Ref<ChapterInfoRelicListItem>> m_Widgets;
};

/// What the dungeon info popup is opened with: the chapter of the step that owns the dungeon.
class DungeonInfoData : public IMenuData {
public:
    explicit DungeonInfoData(Ref<ChapterData> chapter) : m_Chapter(std::move(chapter)) {}

    const Ref<ChapterData>& Chapter() const { return m_Chapter; }
    std::string ChapterName() const { return m_Chapter->NameText(); }
    std::string ChapterText() const { return m_Chapter->InfoBodyText(); }
    const std::string& ImageName() const { return m_Chapter->InfoImage(); }
    std::string ImageTitle() const { return m_Chapter->InfoImageTitle(); }

private:
    Ref<ChapterData> m_Chapter;
};

/// The info of the dungeon menu: as the chapter's, but an overlay, and without the step's banner.
class DungeonInfoPopup : public OverlayMenuT<DungeonInfoData> {
    QUOR_TYPE(DungeonInfoPopup);

public:
    void CloseClicked() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<DungeonInfoData>& data) override;
    void OnClosed() override;
    void OnMenuOpened(const GameMenu& menu);
    ChapterInfoView View();

    Ref<engine::Text> m_Title;
    Ref<engine::Text> m_Subtitle;
    Ref<engine::Text> m_BodyText;
    Ref<engine::Image> m_Image;
    Ref<engine::Text> m_LocationNameText;
    Ref<engine::Text> m_LocationDescriptionText;
    Ref<engine::Text> m_LocationInfoText;
    Ref<ChapterInfoRelicListItem> m_ListItemExample;
    Ref<engine::Transform> m_ListItemParent;
    Ref<UberButton> m_BackgroundButton;
    Ref<RizevController> m_OpenInfoController = New<RizevController>();
    Ref<RizevController> m_CloseInfoController = New<RizevController>();
    std::vector<Ref<ChapterInfoRelicListItem>> m_Widgets;
};
