/*
 * Builds the credits as a flat run of widgets under one container and scrolls through it. Opening
 * the menu destroys the lines of the previous opening, walks the studios, their groups and the
 * groups' members, and then starts the scroll. Each line is a copy of one of four example widgets,
 * which Awake hides, and is kept in m_CreditItemWidgets for the next clean-up. Closing only resets
 * the scroll and leaves the lines in place.
 */
#include "account/credits/in_game_credits_popup.h"

#include "account/credits/credit_item_widget.h"
#include "core/debug/debug_method_attribute.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/pools/collection_pool.h"
#include "engine/reflect/register.h"
#include "ui/menus/menu_manager.h"
#include "ui/scrolling/auto_scroll.h"

QUOR_REGISTER(InGameCreditsPopup) {
    QUOR_FIELDS(m_AutoScrollVerticalBehavior, m_CreditStudioItemWidgetExample, m_CreditGroupItemWidgetExample,
                m_CreditMemberItemWidgetExample, m_CreditSpaceItemExample, m_LegalRequirementText, m_CreditsContainer);
    QUOR_METHOD(ResetScroll);
    QUOR_METHOD(OpenItSelf).Mark(DebugMethodAttribute("PopUps/InGameCredits", true));
}

namespace {

/// False when the ID was seen before.
bool NoteFirstSight(std::vector<std::string>& seen, const std::string& id) {
    if (std::ranges::find(seen, id) != seen.end()) return false;
    seen.push_back(id);
    return true;
}

} // namespace

void InGameCreditsPopup::OpenItSelf() {
    MenuManager::Instance()->OpenMenu<InGameCreditsPopup>(New<InGameCreditsData>());
}

bool InGameCreditsPopup::CloseOnBackgroundClicked() const {
    m_AutoScrollVerticalBehavior->StopScrolling();
    return true;
}

void InGameCreditsPopup::ResetScroll() {
    m_AutoScrollVerticalBehavior->ResetScrollPosition();
}

// Only the first row supplies the title, so a different StudioLoc in a later row of the same
// studio is not shown.
std::string InGameCreditsPopup::GetFirstStudioLocFromCollection(const CreditsStudioDB::Collection& studio) {
    if (studio.Count() > 0) return LocUtil::Localize(studio[0]->StudioLoc());
    Core::DebugUtil::DevException("No studio found in collection");
    return {};
}

std::string InGameCreditsPopup::GetFirstGroupLocFromCollection(const CreditsGroupDB::Collection& group) {
    if (group.Count() > 0) return LocUtil::Localize(group[0]->GroupLoc());
    Core::DebugUtil::DevException("No group found in collection");
    return {};
}

std::string InGameCreditsPopup::GetMemberJobString(const CreditsMemberData& member) {
    return LocUtil::Localize(member.JobLoc());
}

void InGameCreditsPopup::Awake() {
    GameMenu::Awake();
    m_CreditStudioItemWidgetExample->GetSceneObject()->SetActive(false);
    m_CreditGroupItemWidgetExample->GetSceneObject()->SetActive(false);
    m_CreditMemberItemWidgetExample->GetSceneObject()->SetActive(false);
    m_CreditSpaceItemExample->GetSceneObject()->SetActive(false);
}

void InGameCreditsPopup::OnOpen(const Ref<InGameCreditsData>& menuData) {
    // Closing does not remove the lines, so without this a second opening would add the whole list
    // again below the first.
    CleanUpCreditItemWidgets();

    CollectionPool<std::vector<std::string>>::Lease studiosSeen;
    // One list serves all studios, so a group is shown only under the first studio that names it.
    // If studio A has groups g1 and g2 and studio B has g2 and g3, B shows just g3.
    CollectionPool<std::vector<std::string>>::Lease groupsSeen;
    for (const auto& studio : menuData->CreditsStudioDataCollections) {
        if (NoteFirstSight(*studiosSeen, studio->CollectionID())) AddStudio(*studio, *groupsSeen);
    }
    // The lines are added to the container anew at each opening, so the legal text has to be moved
    // to the end after them.
    m_LegalRequirementText->SetAsLastSibling();
    m_AutoScrollVerticalBehavior->StartScrolling();
}

void InGameCreditsPopup::AddStudio(const CreditsStudioDB::Collection& studio, std::vector<std::string>& groupsSeen) {
    CreateCreditItemWidget(m_CreditStudioItemWidgetExample, GetFirstStudioLocFromCollection(studio));
    for (const auto& row : studio) {
        const auto group = row->CreditsGroupCollection();
        if (NoteFirstSight(groupsSeen, group->CollectionID())) AddGroup(*group);
    }
    CreateCreditItemWidget(m_CreditSpaceItemExample, "");
}

void InGameCreditsPopup::AddGroup(const CreditsGroupDB::Collection& group) {
    CreateCreditItemWidget(m_CreditGroupItemWidgetExample, GetFirstGroupLocFromCollection(group));
    // Members are not checked for repeats: a person placed in two groups gets a line in each, with
    // the same job.
    for (const auto& row : group) {
        const auto member = row->CreditMember();
        CreateMemberCreditItemWidget(m_CreditMemberItemWidgetExample, GetMemberString(*member),
                                     GetMemberJobString(*member));
    }
}

void InGameCreditsPopup::CleanUpCreditItemWidgets() {
    // Destroys the whole scene object, not just the widget component on it.
    for (const auto& widget : m_CreditItemWidgets) engine::Destroy(widget->GetSceneObject());
    m_CreditItemWidgets.clear();
}

Ref<CreditItemWidget> InGameCreditsPopup::CreateCreditItemWidget(const Ref<CreditItemWidget>& example,
                                                                 std::string text) {
    const auto widget = engine::Instantiate(example, m_CreditsContainer);
    widget->Setup(std::move(text));
    // The example was switched off in Awake, so its copy has to be switched on. Doing it after
    // Setup means that the example's own text is not shown first.
    widget->GetSceneObject()->SetActive(true);
    m_CreditItemWidgets.push_back(widget);
    return widget;
}

void InGameCreditsPopup::CreateMemberCreditItemWidget(const Ref<CreditMemberItemWiget>& example, std::string name,
                                                      std::string job) {
    // The cast holds because the copy has the class of the example, which is a member widget here.
    Cast<CreditMemberItemWiget>(CreateCreditItemWidget(example, std::move(name)))->SetupJob(std::move(job));
}
