/*
 * Registers the news rows with their import and validation marks, and answers what the carousel
 * and the page widgets ask of a row. NewsManager filters rows by GetSecondsRemaining, then calls
 * SetTemplatePrefab on those it hands out, which decides what PrefabName returns. Texts are
 * localized when they are asked for, except the title and body of the update notes, which TrySetup
 * takes from a server reply. Whether a row was seen lies in the account prefs and changes its
 * display priority.
 */
#include "liveops/news/news_data.h"

#include "account/prefs/account_prefs.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/time/chrono.h"
#include "data/authoring/import_attributes.h"
#include "data/authoring/validate_attributes.h"
#include "data/values/global_tunables.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "liveops/mail/mail_commands.h"
#include "liveops/news/news_requirement_data.h"
#include "liveops/news/news_widgets.h"
#include "store/carousel/carousel_tab_data.h"
#include "ui/menus/game_menu.h"

QUOR_REGISTER(NewsData) {
    using Data::Validate::String::TemplateExistsWithComponentAttribute;
    QUOR_FIELD(m_TitleLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_SubTitleLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ContentLoc).Mark(LocUtil::LocKeyAttribute{});
    // A blank name is valid: TryGetNewsImage then returns false and NewsWidget hides its picture.
    QUOR_FIELD(m_ImageName).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_ShowInMenu, m_LoginPopup, m_PostBattleShowCount, m_GlobalDisplayPriority, m_TieBreakerDisplayPriority,
                m_RequirementID);
    QUOR_FIELD(m_ExpiryTime).Mark(Data::Import::String::DateTimeAttribute());
    QUOR_FIELD(m_FullscreenTemplatePrefabName)
        .Mark(TemplateExistsWithComponentAttribute(TypeOf<NewsWidget>(), NewsData::TemplateFolder,
                                                   Data::Blanks::Allowed));
    QUOR_FIELD(m_MenuTemplatePrefabName)
        .Mark(TemplateExistsWithComponentAttribute(TypeOf<NewsWidget>(), NewsData::TemplateFolder,
                                                   Data::Blanks::Allowed));
    QUOR_FIELDS(m_BackgroundHexColor);
}
QUOR_REGISTER(NewsAnnouncementData) {
    QUOR_FIELD(m_ImageTitle).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ImageSubTitle).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_GoToMenuName);
    // The generic columns depend on the row kind: here image title, image subtitle and menu name,
    // in NewsContentData three sprite names.
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
    QUOR_METHOD(ImportVariable03);
}
QUOR_REGISTER(NewsContentData) {
    QUOR_FIELDS(m_SubImage1Name, m_SubImage2Name, m_SubImage3Name);
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
    QUOR_METHOD(ImportVariable03);
}
QUOR_REGISTER(NewsUpdateData) {}
QUOR_REGISTER(NewsDB) {
    // The news manager shows every announcement that is due.
    type.Mark(EveryRowReachedAttribute{});
    type.Mark(DatabaseSourceAttribute{NewsData::Workbook});
}

namespace {

// An empty key stands for an absent text and gives an empty string without a lookup.
std::string LocalizeOrEmpty(const std::string& key) {
    return key.empty() ? std::string() : LocUtil::Localize(key);
}

} // namespace

Ref<CarouselTabData> NewsData::CarouselTab() const {
    return CarouselTabData::News();
}

// The pref is read on each call, so MarkSeen switches a row from the shared tunable to its own
// priority at once.
int32_t NewsData::GlobalDisplayPriority() const {
    return IsSeen() ? m_GlobalDisplayPriority : GlobalTunableDB::GetInt("UnseenNewsDisplayPriority", 0);
}

// The text is parsed on the first call and kept, so later calls only subtract the clock. A text
// that does not parse becomes the epoch, which leaves a negative remainder, and
// NewsManager::Choose drops the row as expired.
float NewsData::GetSecondsRemaining() const {
    if (!m_Expiry) {
        engine::DateTime expiry;
        m_Expiry = engine::DateTime::TryParse(m_ExpiryTime, expiry) ? expiry : Chrono::Epoch();
    }
    return static_cast<float>((*m_Expiry - Chrono::UtcNow()).TotalSeconds());
}

// The kind "Content" finds NewsContentData, and an empty kind finds NewsData itself. Renaming a
// row class therefore breaks the rows that use its kind.
const engine::Type* NewsData::TypeNameToClassName(const std::string& type, const std::string&) const {
    return engine::TypeTable::Find("News" + type + "Data");
}

std::string NewsData::TitleLoc() const {
    return LocalizeOrEmpty(m_TitleLoc);
}

std::string NewsData::SubTitleLoc() const {
    return LocalizeOrEmpty(m_SubTitleLoc);
}

std::string NewsData::ContentLoc() const {
    return LocalizeOrEmpty(m_ContentLoc);
}

// The choice is stored in the row itself, which all holders share, so the last call decides
// PrefabName. Before the first call PrefabName is empty, and a source without a case keeps the
// earlier choice.
void NewsData::SetTemplatePrefab(CarouselInfoSource source) {
    switch (source) {
        case CarouselInfoSource::OnLogin:
        case CarouselInfoSource::OnPostBattle: m_PrefabInUse = m_FullscreenTemplatePrefabName; break;
        case CarouselInfoSource::OnButtonClick: m_PrefabInUse = m_MenuTemplatePrefabName; break;
    }
}

bool NewsData::TryGetNewsImage(const Ref<engine::Image>& image) const {
    if (m_ImageName.empty()) return false;
    SpriteUtil::SetImageSprite(image, m_ImageName);
    return true;
}

// A row with the ID "Spring" is kept under "Spring_NewsSeen". Changing the ID in the sheet makes
// the article count as unseen again.
bool NewsData::IsSeen() const {
    return AccountPrefs::GetBool(ID() + SeenSuffix);
}

void NewsData::MarkSeen() const {
    AccountPrefs::SetBool(ID() + SeenSuffix, true);
}

std::string NewsAnnouncementData::ImageTitleLoc() const {
    return LocalizeOrEmpty(m_ImageTitle);
}

std::string NewsAnnouncementData::ImageSubTitleLoc() const {
    return LocalizeOrEmpty(m_ImageSubTitle);
}

const engine::Type* NewsAnnouncementData::GoToMenu() const {
    if (m_GoToMenuName.empty()) return nullptr;
    return engine::TypeTable::Find(m_GoToMenuName, TypeOf<GameMenu>());
}

// An empty name passes, because the menu is optional; a name that is filled in must find a
// GameMenu type.
std::string NewsAnnouncementData::OnDataValidate() {
    if (m_GoToMenuName.empty() || GoToMenu()) return {};
    return Concat("Unable to get type for GoToMenuName: '", m_GoToMenuName, "'");
}

// Both texts are overwritten even when the reply's are empty, so an empty reply also clears
// earlier notes. The result then reuses the rule that one non-empty text is enough to show the
// row.
bool NewsUpdateData::TrySetup(const Harnvik::Mail::MailMessageServer& reply) {
    m_Title = reply.Message.Title;
    m_Body = reply.Content;
    return CanShowInCarouselPopup();
}

void NewsDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<NewsRequirementDB>());
}

// Counts the rows by their type: none or one passes, and two or more return the message.
std::string NewsDB::OnDataValidate() {
    int updates = 0;
    for (const Ref<NewsData>& row : GetValues()) updates += Is<NewsUpdateData>(row) ? 1 : 0;
    if (updates < 2) return {};
    return "More than one instance of 'NewsUpdateData' were found. There can only be one of these.";
}
