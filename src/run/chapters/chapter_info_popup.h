#pragma once

#include <vector>

#include "run/chapters/chapter_data.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

class CampaignData;
class GameMenu;
class TalentSetData;
class UberButton;

/// A relic set of a location in the info popups: its picture and how many of its pieces the account holds.
class ChapterInfoRelicListItem : public engine::Behaviour {
    QUOR_TYPE(ChapterInfoRelicListItem);

public:
    void Setup(const Ref<TalentSetData>& talentSet);

private:
    void Awake() override;
    void OnClicked();

    Ref<engine::Image> m_RelicImage;
    Ref<engine::Text> m_RelicPieceCountText;
    Ref<engine::Text> m_RelicPieceTotalText;
    Ref<UberButton> m_Button;
    Ref<TalentSetData> m_TalentSet;
};

/// What the chapter and dungeon info popups share: the chapter's texts and picture, its location's, the rows of the
/// location's relic sets, and the open and close animations, at whose end the menu closes. Any menu that opens over
/// it, but for a tooltip, closes it.
template <class TMenu, class TData>
class ChapterInfoMenuT : public TMenu {
public:
    /// Plays the close animation, at whose end the menu closes.
    void CloseClicked() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<TData>& data) override;
    void OnClosed() override;
    /// The step's banner, where the menu shows one.
    virtual Ref<engine::Image> BannerImage() const { return nullptr; }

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

private:
    void OnMenuOpened(const GameMenu& menu);
    /// A chapter of no main-campaign step is a developer error.
    void Show(const ChapterData& chapter, const std::string& imageName);
};

/// The chapter's story, its picture, its location and the location's relic sets, over the chapter map.
class ChapterInfoPopup : public ChapterInfoMenuT<PopupMenuT<ChapterInfoData>, ChapterInfoData> {
    QUOR_TYPE(ChapterInfoPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }

private:
    void OnCloseOnEscapeButton() override { CloseClicked(); }
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    Ref<engine::Image> BannerImage() const override { return m_ChapterImage; }

    Ref<engine::Image> m_ChapterImage;
};

/// What the dungeon info popup is opened with: the chapter of the step that owns the dungeon.
class DungeonInfoData : public ChapterInfoData {
public:
    using ChapterInfoData::ChapterInfoData;
};

/// The info of the dungeon menu: as the chapter's, but an overlay, and without the step's banner.
class DungeonInfoPopup : public ChapterInfoMenuT<OverlayMenuT<DungeonInfoData>, DungeonInfoData> {
    QUOR_TYPE(DungeonInfoPopup);
};
