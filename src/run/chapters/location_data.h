#pragma once

#include "core/states/game_state.h"
#include "data/tables/data_table.h"
#include "ui/menus/menu_data.h"

class ChapterData;

/// The place in which steps of the main campaign are set, with its texts and its narrative scene.
class LocationData : public DataBin, public IMenuData {
    QUOR_TYPE(LocationData);

public:
    std::string LocalizedName() const;
    std::string LocalizedDescription() const;
    std::string LocalizedChapterInfoPopupText() const;
    std::string LocalizedRelicDescription() const;
    const std::string& PrimaryImage() const { return m_PrimaryImage; }

    /// Whether its narrative scene may be shown at all.
    bool IsEnabled() const { return m_IsEnabled; }
    GameState ShowNarrativeInGameState() const { return m_ShowNarrativeInGameState; }
    const std::string& NarrativeChapterSOName() const { return m_NarrativeChapterSO; }
    /// The chapter whose completion unlocks the scene; may be empty.
    Ref<ChapterData> NarrativeChapterUnlockRequirement() const;
    /// The scene's number for analytics; 0 when it has none.
    int GetSceneNumber() const;

private:
    std::string m_NameLoc;
    std::string m_DescriptionLoc;
    std::string m_ChapterInfoPopupLoc;
    bool m_IsEnabled = false;
    GameState m_ShowNarrativeInGameState = GameState::None;
    std::string m_RelicDescLoc;
    std::string m_PrimaryImage;
    std::string m_NarrativeChapterSO;
    std::string m_NarrativeChapterUnlockRequirement;
};

class LocationDB : public DataBaseBin<LocationDB, LocationData> {
public:
    /// The locations, in table order, that have relics.
    static std::vector<Ref<LocationData>> GetAllNonEmptyLocations();

    void AddValidationDependencies(TypeList& dependencies) override;
};
