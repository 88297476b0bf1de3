/*
 * Fills the rows that describe outfit perks and ranks, builds the lists and popup that hold them,
 * and decides when their "new" and "upgrade available" markers light up. Lists pass a vector of
 * data rows to a DataToEntryFactory, and each entry draws itself from its m_Data in InitInternal.
 * A click opens a tooltip, clears the marker stored under the row's ID and then forces the marker
 * to refresh. GetState reads the same stored marker, so the ID set on a behaviour and the ID
 * tested there must stay the same.
 */
#include "meta/outfits/ui/outfit_perk_views.h"

#include <algorithm>

#include "account/quor_account.h"
#include "combat/abilities/ability_data.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_instance.h"
#include "ui/animation/rizev_controller.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"
#include "ui/util/core_ui_util.h"

QUOR_REGISTER(PerkEntry) {
    QUOR_FIELDS(m_Background, m_Effect, m_Title, m_UnlockCondition, m_PerkIcon, m_LockedState, m_Button,
                m_BreadcrumbBehaviour);
}

QUOR_REGISTER(RankPerkEntry) {
    QUOR_FIELDS(m_Background, m_Effect, m_Title, m_UnlockCondition, m_PerkIcon, m_LockedState, m_Button,
                m_BreadcrumbBehaviour);
    // Marked because the field holds a localisation key and not display text; InitInternal passes
    // it through LocUtil::Localize.
    QUOR_FIELD(m_RankLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_UnlockedBehaviour);
}

QUOR_REGISTER(OutfitPerksListView) {
    QUOR_FIELDS(m_PerkEntry, m_ScrollViewContent, m_LayoutGroup, m_FooterMargin);
}

QUOR_REGISTER(OutfitEntry) {
    QUOR_FIELDS(m_OutfitName, m_OutfitIcon, m_PerkEntry, m_PerkContainer);
}

QUOR_REGISTER(OutfitPerksPopup) {
    QUOR_FIELDS(m_OufitEntry, m_OutfitContainer, m_InfoButton);
}

QUOR_REGISTER(GearMenuOutfitButtonBreadcrumb) {
    QUOR_FIELDS(m_Tags);
}

QUOR_REGISTER(OutfitUpgradeButtonBreadcrumb) {
    QUOR_FIELDS(m_OutfitId);
}

namespace {

/// The shared look of a perk line: the ability's icon, name and effect, the locked state and its condition, the
/// alternating stripe.
void ShowPerk(const OutfitPerkSetData* perk, bool locked, const Ref<engine::Image>& icon,
              const Ref<engine::Text>& effect, const Ref<engine::SceneObject>& lockedState,
              const Ref<engine::Text>& condition, const Ref<engine::SceneObject>& background,
              const engine::Behaviour& line) {
    // A null perk leads to a null ability, so the steps below empty the effect text instead of
    // dereferencing it.
    const Ref<AbilityData> ability = perk ? perk->Ability() : nullptr;
    if (icon && ability) {
        SpriteUtil::SetImageSprite(icon, ability->SpriteName());
        Core::UIUtil::SetGreyscale(*icon, locked);
    }
    if (effect) effect->SetText(ability ? ability->LocalizedDescription() : std::string());
    if (lockedState) lockedState->SetActive(locked);
    if (condition) {
        // A perk without a requirement has no condition to tell.
        const std::string requirement = perk ? perk->RequirementText() : std::string();
        // Set on the scene object, so the whole label disappears when the perk is unlocked or has
        // no requirement.
        condition->GetSceneObject()->SetActive(locked && !requirement.empty());
        condition->SetText(LocUtil::Localize("Perk_Unlock", requirement));
    }
    // Rows at sibling index 0, 2 and 4 get the background, rows 1 and 3 do not. The index is read
    // once here, so a row moved afterwards keeps its old stripe until it is drawn again.
    if (background) background->SetActive(line.GetTransform()->SiblingIndex() % 2 == 0);
}

// Without account breadcrumbs nothing counts as new; the test comes first so the lookup is skipped
// in that case.
bool IsNew(const std::string& id) {
    return Director::Get<AccountBreadcrumbs>() && Breadcrumb::IsBreadcrumbNew(id);
}

// The marker is created if the ID has none yet, so a row that was never marked can also be
// recorded as seen.
void ClearNew(const std::string& id) {
    if (const Ref<Breadcrumb> marker = AccountOutfits::GetOrCreateBreadcrumb(id)) marker->SetIsNew(false);
}

} // namespace

void OpenOutfitTooltip(const Ref<engine::Transform>& target, const std::string& tooltipID) {
    // While a tooltip is open, a further request is dropped before the table is even searched, so
    // the open one is not replaced.
    if (MenuManager::Instance()->IsMenuOpen(TypeOf<TooltipOverlayMenu>())) return;
    Ref<TooltipData> tooltip;
    // An unknown ID is logged with its name and opens nothing, so a missing row does not stop the
    // menu.
    if (!TooltipDB::TryGet(tooltipID, tooltip))
        return engine::Log::Error(Concat("[OutfitMenu] No tooltip row ", tooltipID));
    TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(target, tooltip, false));
}

void SetupScrollView(engine::RectTransform& content, float lineHeight, int itemsCount, float verticalSpace,
                     float footerMargin) {
    // Lines have gaps only between them, hence one gap fewer than lines. Three lines of 40 with a
    // space of 10 and a footer of 20 give 2 * 10 + 3 * 40 + 20 = 160.
    const float height = (itemsCount - 1) * verticalSpace + itemsCount * lineHeight + footerMargin;
    content.SetSize(engine::UiAxis::Vertical, height);
}

// Perks.

void PerkEntry::Awake() {
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &PerkEntry::OnClick));
}

void PerkEntry::InitInternal(const DataToEntryInfo&) {
    // A row without data is drawn as locked, and the test for null also guards the IsUnlocked
    // call.
    const bool locked = !m_Data || !m_Data->IsUnlocked();
    ShowPerk(m_Data.Get(), locked, m_PerkIcon, m_Effect, m_LockedState, m_UnlockCondition, m_Background, *this);
    const Ref<AbilityData> ability = m_Data ? m_Data->Ability() : nullptr;
    if (m_Title) m_Title->SetText(ability ? ability->LocalizedName() : std::string());
    if (m_BreadcrumbBehaviour && m_Data) {
        // The ID must be set before ForceUpdate, or the refresh would run with the ID of whatever
        // the row showed earlier.
        m_BreadcrumbBehaviour->SetBreadcrumbId(m_Data->ID());
        m_BreadcrumbBehaviour->ForceUpdate();
    }
}

void PerkEntry::OnClick() {
    if (!m_Data) return;
    // An unlocked perk shows its ability. A locked one gets a tooltip built on the spot from the
    // same "Perk_Unlock" key that ShowPerk uses, with the requirement as its argument.
    if (m_Data->IsUnlocked()) {
        TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(GetTransform(), m_Data->Ability(), true));
    } else {
        auto tooltip = New<Tooltip>();
        tooltip->DescLocKey = "Perk_Unlock";
        TooltipOverlayMenu::TryOpen(
            New<TooltipMenuData>(GetTransform(), tooltip, false, TextArguments{m_Data->RequirementText()}));
    }
    // Either tooltip counts as having seen the perk. Clearing comes before the refresh, which
    // would otherwise still find the marker set.
    ClearNew(m_Data->ID());
    if (m_BreadcrumbBehaviour) m_BreadcrumbBehaviour->ForceUpdate();
}

bool PerkEntry::GetState(std::string_view stateName) const {
    // Answers only for the "new" state; any other state name, or a row without data, gives false.
    return m_Data && stateName == Breadcrumb::NewStateName && IsNew(m_Data->ID());
}

// Ranks.

Ref<Object> RankPerkEntry::UnlockedArgument() {
    // One object for the whole program, created on the first call. It carries no content:
    // InitInternal recognises it by identity, so a list must pass this very object and not another
    // Object.
    static const Ref<Object> unlocked = New<Object>();
    return unlocked;
}

void RankPerkEntry::Awake() {
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &RankPerkEntry::OnClick));
    // Unlike the button, this behaviour is used without a null check, so the entry must have one
    // assigned.
    m_UnlockedBehaviour->Initialize(GetSceneObject());
    OutfitMessage::RegisterAction(OutfitMessage::Type::RankUp, Bind(this, &RankPerkEntry::OnRankUp));
}

void RankPerkEntry::OnDestroy() {
    // Binds the same object and method as in Awake to name the handler to remove. Without it, a
    // later rank-up message could still call an entry that is gone.
    OutfitMessage::DeregisterAction(OutfitMessage::Type::RankUp, Bind(this, &RankPerkEntry::OnRankUp));
}

// A rank row shows just the first perk of its rank. The result is null when there is no data or
// the rank has no perks, and callers must allow for that.
Ref<OutfitPerkSetData> RankPerkEntry::Perk() const {
    if (!m_Data) return nullptr;
    const auto perks = m_Data->Perks();
    return perks.empty() ? nullptr : perks.front();
}

void RankPerkEntry::InitInternal(const DataToEntryInfo& info) {
    // Whether the rank is reached comes from the list through the first argument, not from the
    // perk itself as in PerkEntry. Missing arguments mean locked, and the empty test must precede
    // front().
    m_Unlocked = !info.m_Args.empty() && info.m_Args.front() == UnlockedArgument();
    const Ref<OutfitPerkSetData> perk = Perk();
    ShowPerk(perk.Get(), !m_Unlocked, m_PerkIcon, m_Effect, m_LockedState, m_UnlockCondition, m_Background, *this);
    if (m_Title && m_Data) {
        std::string label = LocUtil::Localize(m_RankLoc);
        // Removes each colon from the translated label before the level is added, so "Rank:" at
        // level 3 reads "Rank 3".
        std::erase(label, ':');
        m_Title->SetText(Format("{0} {1}", label, m_Data->Level()));
    }
    if (m_BreadcrumbBehaviour && m_Data) {
        // The marker belongs to the rank's ID, not to the ID of the perk drawn in the row; OnClick
        // and GetState use the same one.
        m_BreadcrumbBehaviour->SetBreadcrumbId(m_Data->ID());
        m_BreadcrumbBehaviour->ForceUpdate();
    }
}

void RankPerkEntry::OnClick() {
    if (const Ref<OutfitPerkSetData> perk = Perk()) {
        TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(GetTransform(), perk->Ability(), true));
    }
    // Runs even when the rank has no perk and so no tooltip opened, so that its marker can still
    // be cleared by a click.
    if (m_Data) ClearNew(m_Data->ID());
    if (m_BreadcrumbBehaviour) m_BreadcrumbBehaviour->ForceUpdate();
}

void RankPerkEntry::OnRankUp(const Ref<OutfitInstance>& outfit) {
    // The message does not say which row is meant, so each registered entry compares the outfit's
    // current rank row with its own by pointer, and only the match plays the animation.
    if (m_Data && outfit->RankData().Get() == static_cast<IOutfitRankSetData*>(m_Data.Get()))
        m_UnlockedBehaviour->Play();
}

bool RankPerkEntry::GetState(std::string_view stateName) const {
    return m_Data && stateName == Breadcrumb::NewStateName && IsNew(m_Data->ID());
}

// Lists.

void OutfitPerksListView::Awake() {
    // Hides the template itself, so that only the rows built from it are seen.
    if (m_PerkEntry) m_PerkEntry->GetSceneObject()->SetActive(false);
    m_Factory = New<DataToEntryFactory<PerkEntry>>(m_PerkEntry, m_ScrollViewContent);
}

void OutfitPerksListView::UpdateView(const OutfitInstance& instance) {
    // The list comes from the row of rank 1, which is only asked for when the outfit has ranks at
    // all; otherwise the list is empty.
    const std::vector<Ref<OutfitPerkSetData>> perks =
        instance.Data()->MaxRank() > 0 ? instance.Data()->GetRank(1)->Perks() : std::vector<Ref<OutfitPerkSetData>>();
    m_Factory->Build(perks);
    if (!m_ScrollViewContent || !m_PerkEntry) return;
    const float spacing = m_LayoutGroup ? m_LayoutGroup->Spacing() : 0;
    // Takes the template's height for every row, so a row that grows with its text would not be
    // accounted for. Without a layout group the spacing is 0.
    SetupScrollView(*m_ScrollViewContent, Cast<engine::RectTransform>(m_PerkEntry->GetTransform())->Size().y,
                    static_cast<int>(perks.size()), spacing, m_FooterMargin);
}

void OutfitEntry::InitInternal(const DataToEntryInfo&) {
    if (!m_Data) return;
    // The factory is made on first use and kept, so filling the entry again with another outfit
    // goes through the same one.
    if (!m_PerkFactory) {
        if (m_PerkEntry) m_PerkEntry->GetSceneObject()->SetActive(false);
        m_PerkFactory = New<DataToEntryFactory<PerkEntry>>(m_PerkEntry, m_PerkContainer);
    }
    if (m_OutfitName) m_OutfitName->SetText(m_Data->LocalizedName());
    if (m_OutfitIcon) SpriteUtil::SetImageSprite(m_OutfitIcon, m_Data->VisData()->PrimaryImageRaw());
    std::vector<Ref<OutfitPerkSetData>> perks;
    if (m_Data->MaxRank() > 0) {
        for (const Ref<OutfitPerkSetData>& perk : m_Data->GetRank(1)->Perks()) {
            // Perks that work only while the outfit is worn are left out here, whereas
            // OutfitPerksListView shows them all.
            if (!perk->EquipOnly()) perks.push_back(perk);
        }
    }
    m_PerkFactory->Build(perks);
}

void OutfitPerksPopup::Awake() {
    PopupMenuT::Awake();
    if (m_OufitEntry) m_OufitEntry->GetSceneObject()->SetActive(false);
    m_Factory = New<DataToEntryFactory<OutfitEntry>>(m_OufitEntry, m_OutfitContainer);
    if (m_InfoButton) m_InfoButton->RegisterOnActivePressed(Bind(this, &OutfitPerksPopup::OnInfoClicked));
}

void OutfitPerksPopup::OnOpen(const Ref<NullMenuData>&) {
    // Rebuilt from the whole outfit table on each opening, so perks unlocked since the last time
    // are drawn as such.
    m_Factory->Build(OutfitDB::GetValues());
}

void OutfitPerksPopup::OnInfoClicked() {
    // m_InfoButton needs no check here, since Awake registers this handler only when the button
    // exists.
    TooltipOverlayMenu::TryOpen(
        New<TooltipMenuData>(m_InfoButton->GetTransform(),
                             SimpleTooltip::CreateSimple("ToolTip_PerkInfoHead", "ToolTip_PerkInfoDesc"), true));
}

// The upgrade button's marker.

void OutfitUpgradeButtonBreadcrumb::SetOutfit(const std::string& id) {
    // An empty ID is refused loudly at the call, because GetState would otherwise just answer
    // false and hide the mistake.
    if (id.empty()) throw engine::ArgumentException("id");
    m_OutfitId = id;
}

bool OutfitUpgradeButtonBreadcrumb::GetState(std::string_view stateName) const {
    Ref<OutfitData> outfit;
    // An ID that is not in the table, including one never set, lights no marker.
    if (!OutfitDB::TryGet(m_OutfitId, outfit)) return false;
    if (stateName == Breadcrumb::NewStateName) {
        // The button is new if a perk of rank 1 is new or the outfit itself is. The first new perk
        // settles it, and an outfit without ranks is judged by its own ID alone.
        if (outfit->MaxRank() > 0) {
            for (const Ref<OutfitPerkSetData>& perk : outfit->GetRank(1)->Perks()) {
                if (IsNew(perk->ID())) return true;
            }
        }
        return IsNew(m_OutfitId);
    }
    if (stateName == AccountOutfits::AvailableOutfitUpgradeStateName) {
        const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
        return outfits && outfits->IsOutfitUpgradeAvailable(*outfit);
    }
    return false;
}

bool GearMenuOutfitButtonBreadcrumb::GetState(std::string_view stateName) const {
    // Availability is judged by the equipped outfit and ignores the tags; the tags decide the
    // remaining states.
    if (stateName == Breadcrumb::AvailableStateName) {
        const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
        return outfits && outfits->IsEquippedOutfitUpgradeBreadcrumbAvailable();
    }
    if (m_Tags.empty()) return false;
    const Ref<AccountBreadcrumbs> breadcrumbs = QuorAccount::Breadcrumbs();
    // One tag in the asked state is enough to light the button.
    return std::ranges::any_of(m_Tags,
                               [&](const std::string& tag) { return breadcrumbs->GetCustomTagState(tag, stateName); });
}
