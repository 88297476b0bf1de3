#pragma once

#include <optional>
#include <string>

#include "data/tables/data_table.h"
#include "engine/base/date_time.h"
#include "store/carousel/carousel_info.h"

namespace Harnvik::Mail {
struct MailMessageServer;
}
namespace engine {
class Image;
}

/// A news article of the carousel, written into the tables: its texts, image, expiry and the rules of where it shows.
/// Its row kind is "News" + kind + "Data".
class NewsData : public DataBin, public ICarouselInfo, public virtual IDataGeneric {
    QUOR_TYPE(NewsData);

public:
    static constexpr const char* SeenSuffix = "_NewsSeen";
    /// Where the page templates that the rows name must lie.
    static constexpr const char* Workbook = "NewsData.xlsx";
    static constexpr const char* TemplateFolder = "Assets/AssetBundles/NewsPrefabs";

    Ref<CarouselTabData> CarouselTab() const override;
    const std::string& ID() const override { return DataBin::ID(); }
    std::string ProviderName() const override { return "news"; }
    std::string PrefabName() const override { return m_PrefabInUse; }
    /// The tunable "UnseenNewsDisplayPriority" until the article has been shown once.
    int32_t GlobalDisplayPriority() const override;
    std::string TargetID() const override { return "none"; }
    int32_t SecondsRemainingTieBreakerDisplayPriority() const override { return m_TieBreakerDisplayPriority; }
    /// To the expiry on the corrected clock; negative once it has passed.
    float GetSecondsRemaining() const override;
    bool CanShowInCarouselPopup() const override { return true; }
    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

    virtual std::string TitleLoc() const;
    virtual std::string SubTitleLoc() const;
    virtual std::string ContentLoc() const;

    /// The full-screen template for a login or a return from battle, the menu's for the button.
    void SetTemplatePrefab(CarouselInfoSource source);
    /// False without an image name; otherwise starts loading the sprite into the image.
    bool TryGetNewsImage(const Ref<engine::Image>& image) const;

    bool IsSeen() const;
    void MarkSeen() const;

    const std::string& BackgroundColor() const { return m_BackgroundHexColor; }
    bool LoginPopup() const { return m_LoginPopup; }
    bool ShowInMenu() const { return m_ShowInMenu; }
    int32_t PostBattleShowCount() const { return m_PostBattleShowCount; }
    const std::string& RequirementID() const { return m_RequirementID; }

private:
    std::string m_TitleLoc;
    std::string m_SubTitleLoc;
    std::string m_ContentLoc;
    std::string m_ImageName;
    bool m_ShowInMenu = true;
    bool m_LoginPopup = false;
    int32_t m_PostBattleShowCount = 0;
    int32_t m_GlobalDisplayPriority = 0;
    int32_t m_TieBreakerDisplayPriority = 0;
    std::string m_ExpiryTime;
    std::string m_RequirementID;
    std::string m_FullscreenTemplatePrefabName;
    std::string m_MenuTemplatePrefabName;
    std::string m_BackgroundHexColor;

    std::string m_PrefabInUse;
    mutable std::optional<engine::DateTime> m_Expiry;
};

/// An article that can take the player to a menu.
class NewsAnnouncementData : public NewsData, public virtual IDataValidate {
    QUOR_TYPE(NewsAnnouncementData);

public:
    std::string ImageTitleLoc() const;
    std::string ImageSubTitleLoc() const;
    /// None when the name is empty or names no menu.
    const engine::Type* GoToMenu() const;
    std::string OnDataValidate() override;

private:
    // The sheet's generic columns.
    void ImportVariable01(const std::string& key) { m_ImageTitle = key; }
    void ImportVariable02(const std::string& key) { m_ImageSubTitle = key; }
    void ImportVariable03(const std::string& name) { m_GoToMenuName = name; }

    std::string m_ImageTitle;
    std::string m_ImageSubTitle;
    std::string m_GoToMenuName;
};

/// An article with up to three more pictures.
class NewsContentData : public NewsData {
    QUOR_TYPE(NewsContentData);

public:
    const std::string& SubImage1Name() const { return m_SubImage1Name; }
    const std::string& SubImage2Name() const { return m_SubImage2Name; }
    const std::string& SubImage3Name() const { return m_SubImage3Name; }

private:
    void ImportVariable01(const std::string& name) { m_SubImage1Name = name; }
    void ImportVariable02(const std::string& name) { m_SubImage2Name = name; }
    void ImportVariable03(const std::string& name) { m_SubImage3Name = name; }

    std::string m_SubImage1Name;
    std::string m_SubImage2Name;
    std::string m_SubImage3Name;
};

/// The update notes, whose title and body the server sends in the player's language.
class NewsUpdateData : public NewsData {
    QUOR_TYPE(NewsUpdateData);

public:
    std::string TitleLoc() const override { return m_Title; }
    std::string ContentLoc() const override { return m_Body; }
    bool CanShowInCarouselPopup() const override { return !m_Title.empty() || !m_Body.empty(); }
    /// Takes the reply's title and body; false when both are empty.
    bool TrySetup(const Harnvik::Mail::MailMessageServer& reply);

private:
    std::string m_Title;
    std::string m_Body;
};

class NewsDB : public DataBaseBin<NewsDB, NewsData>, public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    /// At most one update-notes row.
    std::string OnDataValidate() override;
};
