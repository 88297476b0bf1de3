/*
 * Fills a help popup with the cards of one data group. Open passes the group's ID through the menu
 * manager to OnOpen, which clones a card for each row and a divider between neighbours from two
 * example objects. The clones are kept in two lists so that CleanUp can destroy them, both on
 * closing and before a new build.
 */
#include "tutorial/story/how_to_popup.h"

#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(HowToData) {
    QUOR_FIELDS(m_GroupID);
    QUOR_FIELD(m_PrimaryImage).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_SecondaryImage);
    QUOR_FIELD(m_TitleLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
}
QUOR_REGISTER(HowToDB) {}
QUOR_REGISTER(HowToListItem) {
    QUOR_FIELDS(m_PrimaryImage, m_TitleText, m_DescriptionText);
}
QUOR_REGISTER(HowToPopup) {
    QUOR_FIELDS(m_CloseButtons, m_ExampleListItem, m_ExampleSeparator, m_ListItemParent);
}

std::string HowToData::LocalizedTitle() const {
    return LocUtil::Localize(m_TitleLoc);
}

std::string HowToData::LocalizedDescription() const {
    return LocUtil::Localize(m_DescriptionLoc);
}

void HowToListItem::Setup(const Ref<HowToData>& data) {
    m_Data = data;
    // The image is optional, as its blank-allowing validation mark says: with no sprite named, the
    // card keeps the image it was cloned with. Both texts are required.
    if (m_PrimaryImage && !data->PrimaryImage().empty())
        SpriteLoaderBehaviour::LoadSprite(m_PrimaryImage, data->PrimaryImage());
    m_TitleText->SetText(data->LocalizedTitle());
    m_DescriptionText->SetText(data->LocalizedDescription());
}

void HowToPopup::Open(const std::string& groupID) {
    MenuManager::Instance()->OpenMenu<HowToPopup>(New<HowToPopupData>(groupID));
}

void HowToPopup::OnInitialize() {
    for (const Ref<UberButton>& button : m_CloseButtons) {
        if (button) button->RegisterOnActivePressed(Bind(this, &HowToPopup::OnCloseButtonPressed));
    }
}

void HowToPopup::OnOpen(const Ref<HowToPopupData>& data) {
    // Clears what an earlier opening built, so that cards never pile up.
    CleanUp();
    // Nothing activates the clones themselves, so the examples are switched on while they are
    // copied and hidden again after the loop.
    m_ExampleListItem->GetSceneObject()->SetActive(true);
    m_ExampleSeparator->SetActive(true);
    Ref<DataCollection<HowToData>> group;
    if (!HowToDB::TryGetCollection(data->GroupID, group))
        Core::DebugUtil::Error("[HowToPopup] There is no help group '", data->GroupID, "'");
    // An unknown group is logged and counts as empty: the popup still opens, without cards.
    const int count = group ? group->Count() : 0;
    for (int index = 0; index < count; ++index) {
        const Ref<HowToListItem> card = engine::Instantiate(m_ExampleListItem, m_ListItemParent, false);
        card->Setup((*group)[index]);
        m_ListItemInstances.push_back(card);
        // No divider follows the last card: three cards get two dividers, a single card none.
        if (index + 1 < count)
            m_SeparatorInstances.push_back(engine::Instantiate(m_ExampleSeparator, m_ListItemParent, false));
    }
    m_ExampleListItem->GetSceneObject()->SetActive(false);
    m_ExampleSeparator->SetActive(false);
}

void HowToPopup::OnClosed() {
    CleanUp();
}

void HowToPopup::CleanUp() {
    // The list is emptied before its objects are destroyed, so a repeated CleanUp finds nothing to
    // destroy twice. The card is a component, so its whole scene object has to go.
    for (const Ref<HowToListItem>& card : std::exchange(m_ListItemInstances, {}))
        engine::Destroy(card->GetSceneObject());
    for (const Ref<engine::SceneObject>& divider : std::exchange(m_SeparatorInstances, {})) engine::Destroy(divider);
}
