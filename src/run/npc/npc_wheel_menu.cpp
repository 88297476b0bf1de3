/*
 * Runs a prize wheel whose result is settled before it turns. Setup draws and redeems the free
 * reward, builds the slices from the display entries and waits for the start button; the spin then
 * only steers the wheel to the slice that shares the reward's source. Once that reward has been
 * shown and handed back, a second wheel, paid for with an ad, may replace the slices, and its
 * prize comes from the server's grant. Both wheels go through the same Spin routine, which tells
 * them apart by m_IsAdWheelSpin and needs m_SelectedReward to be set before it starts.
 */
#include "run/npc/npc_wheel_menu.h"

#include <cmath>

#include "account/account_inventory.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_contexts.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "core/localization/loc_util.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/item_commands.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/rewards/reward_sequence_menu.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "items/sets/item_set.h"
#include "network/internet_reachability_director.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/npc/npc.h"
#include "run/npc/npc_data.h"
#include "run/npc/npc_menu_widgets.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "store/ads/ad_manager.h"
#include "ui/menus/menu_manager.h"

using QuorRPC::Command::UseItemDispenserRequest;

QUOR_REGISTER(NpcWheelMenu::WheelWidget) {
    QUOR_FIELDS(m_Type, m_WidgetExample);
}

QUOR_REGISTER(NpcWheelMenu) {
    QUOR_FIELDS(m_CloseButtonContainer, m_StartButtonContainer, m_AdWheelButtonContainer, m_StartButton,
                m_AdButtonToggleWidget, m_DefaultWidgetExample, m_ExampleWidgetsByType, m_WidgetParents,
                m_StartingWedgeOffset, m_SpinnerTransform, m_SpinnerGroupNotBlurred, m_SpinnerGroupBlurred,
                m_MinBlurVelocity, m_MaxBlurVelocity, m_PreloadAngleMin, m_PreloadAngleMax, m_PreloadDurationMin,
                m_PreloadDurationMax, m_PreloadCurve, m_OnSpinStart, m_SpinAcceleration, m_SpinVelocity,
                m_SpinMinDuration, m_SpinMaxDuration, m_OnSpinEnd, m_SpinLandingRotationsMin, m_SpinLandingRotationsMax,
                m_SpinLandingDurationMin, m_SpinLandingDurationMax, m_SpinLandingCurve, m_SpinLandingAngleVariance,
                m_ToastDuration, m_WheelSwap, m_DelayBeforeWheelSwap, m_DelayBeforeAdWheelCloseButton,
                m_LuckyWheelBanner, m_SpecialWheelBanner, m_WheelBannerText, m_PrizeText);
}

namespace {

using Source = NpcReward::AnalyticsSourceNpc;

// Maps elapsed time onto the curve's own time axis, so a curve of any length fits any duration:
// 0.5 seconds into 2, on a curve that ends at 4, reads the curve at 1. A duration of zero gives
// the curve's end value instead of a division by zero.
float CurveAt(const engine::Curve& curve, float timer, float duration) {
    return curve.Evaluate(duration > 0 ? timer / duration * curve.EndTime() : curve.EndTime());
}

} // namespace

// Gives the unwrapped angle at which the wheel must stop, at least the given number of rotations
// past the current one. Angles fall as the wheel turns. From -100 with 2 rotations, 8 slices and
// no offset, the end is first -820, which wraps to -100. Slice 3 lies at -135, 35 further on, so
// the result is -855. Slice 1 lies at -45, already passed, so the wheel goes 305 further, to
// -1125.
float NpcWheelMenu::LandingAngle(float currentAngle, float rotations, int sliceCount, int sliceIndex,
                                 float startingWedgeOffset) {
    float end = currentAngle - 360 * rotations;
    const float target =
        (-360.0f / static_cast<float>(sliceCount)) * static_cast<float>(sliceIndex) - startingWedgeOffset;
    float wrapped = end;
    while (wrapped <= -360) wrapped += 360;
    while (wrapped > 0) wrapped -= 360;
    // Comparing absolute values works because the wrapped angle lies above -360 and at most at 0;
    // the target must not be above 0 either. The distance is negative when the target has been
    // passed, and the extra 360 below then makes it an onward turn.
    const float distance = std::abs(target) - std::abs(wrapped);
    // Always onward, clockwise: when the end already lies past the target, on to its next pass.
    end -= wrapped > target ? distance : distance + 360;
    return end;
}

void NpcWheelMenu::OnInitialize() {
    NpcMenu::OnInitialize();
    if (m_StartButton) m_StartButton->Clicked += Bind(this, &NpcWheelMenu::OnStartButtonClicked);
    for (const auto& controller : {m_OnSpinStart, m_OnSpinEnd, m_WheelSwap}) controller->Initialize(GetSceneObject());
    m_Widgets.clear();
}

void NpcWheelMenu::SetupInternal() {
    engine::Log::Info("[NpcWheelMenu] SetupInternal");
    // The rest of the menu calls LuckyWheelNpc's own methods through this pointer without checking
    // it again, so any other kind of NPC has to stop here.
    m_LuckyWheelNpc = Cast<LuckyWheelNpc>(m_Npc);
    if (!m_LuckyWheelNpc) {
        throw engine::InvalidOperationException(Format("LuckyWheelMenu received wrong NPC type: '{0}', expected: '{1}'",
                                                       m_Npc->GetType().Name(), "LuckyWheelNpc"));
    }
    // These flags steer the routines and callbacks, so none may carry over from an earlier
    // opening: m_Spinning left set would make the start button ignore presses, and
    // m_AdWatchPending left set would let a watch success through in a room whose ad wheel is
    // already used.
    m_ShowTopHUD = false;
    m_IsAdWheelSpin = false;
    m_AdWheelNext = false;
    m_Spinning = false;
    m_AdWatchPending = false;
    if (m_SpecialWheelBanner) m_SpecialWheelBanner->SetActive(false);
    if (m_LuckyWheelBanner) m_LuckyWheelBanner->SetActive(true);
    if (m_WheelBannerText) m_WheelBannerText->SetText(LocUtil::Localize("Menu_Altar_RandomNPC_Wheel_Name"));
    ShowPrizeLine(LocUtil::Localize("Menu_Npc_Wheel_Free"));
    CleanUp();
    if (const auto abilities = Director::Get<AbilityManager>()) abilities->ClearAlreadySeenAbilities();
    if (!m_Npc->TryGetEncounterData(m_EncounterData)) {
        throw engine::InvalidOperationException(Format("Tried opening the wheel with wrong data type: {0}. ID: {1}",
                                                       m_Npc->GetEncounterDataType().Name(), m_Npc->EncounterDataID()));
    }
    m_LuckyWheelNpc->PopulateRewardData();
    // The outcome is fixed here, before the player presses anything. The spin later looks up this
    // reward's slice and has no influence on what is won.
    m_SelectedReward = m_LuckyWheelNpc->SelectRandomReward();
    m_DisplaySummary = m_LuckyWheelNpc->GetDisplaySummary();
    m_SelectedReward->SetAnalyticsSource(Source::LuckyWheel);
    PrepareWheelSpin(false);
    if (m_StartButtonContainer) m_StartButtonContainer->SetActive(true);
    if (m_AdWheelButtonContainer) m_AdWheelButtonContainer->SetActive(false);
}

void NpcWheelMenu::CleanUp() {
    ShowCloseButton(false);
    if (m_SpinnerTransform) m_SpinnerTransform->SetLocalEulerAngles({1, 1, 1});
    m_CurrentSpinAngle = 0;
    LerpSpinnerGroups(0);
    for (const auto& widget : m_Widgets) {
        if (widget) engine::DestroyImmediate(widget->GetSceneObject());
    }
    // The list must be emptied along with the objects, because SelectedSliceIndex dereferences
    // each widget in it and takes its position as the slice number.
    m_Widgets.clear();
}

// Builds the slices for either wheel and throws when the data does not fit, so callers must be
// ready for an exception. The display summary has to be set beforehand, and CleanUp must have
// removed the old slices, since new widgets are appended to the list.
void NpcWheelMenu::PrepareWheelSpin(bool adWheel) {
    engine::Log::Info(Format("NPC Source Count: {0}, DispenserID: {1}", m_LuckyWheelNpc->SourceCount(),
                             m_LuckyWheelNpc->RewardDispenserID()));
    // The size is checked before the reward is given, so that a bad row gives nothing it does not record.
    if (m_LuckyWheelNpc->SourceCount() != CountOf(m_WidgetParents)) {
        throw engine::InvalidOperationException(
            Format("Pulled {0} reward(s) from EncounterData '{1}' but the Wheel Menu expects {2} reward pull(s).",
                   m_LuckyWheelNpc->SourceCount(), m_Npc->EncounterDataID(), CountOf(m_WidgetParents)));
    }
    // Only the free reward is redeemed here, before its spin. The ad wheel's prize is not known
    // yet: it is redeemed in OnGrant when the server's grant arrives.
    if (!adWheel && !m_LuckyWheelNpc->TryRedeemReward(*m_SelectedReward)) {
        throw engine::InvalidOperationException(
            "Wheel Menu reward couldn't be redeemed. Check the logs for more details.");
    }
    // The examples are switched on only while they are being copied, so that they do not stay on
    // view beside the copies.
    ShowTemplates(true);
    const auto& entries = m_DisplaySummary->GetEntries();
    // The loop stops at the shorter of the two lists: 10 entries on 8 parents make 8 slices, and 6
    // entries leave 2 parents empty.
    for (int i = 0; i < CountOf(entries) && i < CountOf(m_WidgetParents); ++i) CreateWidget(entries[i], i);
    ShowTemplates(false);
}

void NpcWheelMenu::ShowTemplates(bool shown) {
    if (m_DefaultWidgetExample) m_DefaultWidgetExample->SetActive(shown);
    for (const auto& typed : m_ExampleWidgetsByType) {
        if (typed.WidgetExample()) typed.WidgetExample()->SetActive(shown);
    }
}

Ref<engine::SceneObject> NpcWheelMenu::GetExampleWidgetForReward(const ItemDispenserDisplaySummaryEntry& entry) const {
    if (entry.ExtraData && Is<IDataDictItem>(entry.ExtraData)) {
        // The first matching type wins, so the order of the list matters: a general type placed
        // ahead of a narrower one takes the narrower one's entries too. Entries without a
        // dictionary item, or without a match, use the default example.
        for (const auto& typed : m_ExampleWidgetsByType) {
            if (typed.Type() && entry.ExtraData->GetType().IsA(*typed.Type())) return typed.WidgetExample();
        }
    }
    return m_DefaultWidgetExample;
}

void NpcWheelMenu::CreateWidget(const Ref<ItemDispenserDisplaySummaryEntry>& entry, int index) {
    const auto example = GetExampleWidgetForReward(*entry);
    if (!example) return;
    const auto instance = engine::Instantiate(example, At(m_WidgetParents, index));
    const auto widget = instance->GetComponent<NpcMenuWheelWidget>();
    // An example without the widget component cannot show an entry, so its copy is removed again
    // rather than left on the wheel as a dead object.
    if (!widget) {
        engine::DestroyImmediate(instance);
        return;
    }
    widget->Setup(entry, index);
    m_Widgets.push_back(widget);
}

void NpcWheelMenu::LerpSpinnerGroups(float velocity) {
    // Below the lower limit the wheel is fully sharp, above the upper one fully blurred, and the
    // two groups' alphas add up to 1. With limits of 200 and 600, a velocity of 300 gives a blur
    // of 0.25. The limits must differ, as their difference is the divisor.
    const float t = std::clamp((velocity - m_MinBlurVelocity) / (m_MaxBlurVelocity - m_MinBlurVelocity), 0.0f, 1.0f);
    if (m_SpinnerGroupBlurred) m_SpinnerGroupBlurred->SetAlpha(t);
    if (m_SpinnerGroupNotBlurred) m_SpinnerGroupNotBlurred->SetAlpha(1 - t);
}

void NpcWheelMenu::ResetSpinnerGroups(float timer, float duration) {
    // The factor of 3 brings the sharp wheel back within the first third of the landing, so the
    // slices can be read while it slows down. In a landing of 3 seconds, half a second in gives
    // 0.5, and from 1 second on the blur is gone.
    const float t = std::clamp(duration > 0 ? timer / duration * 3 : 1.0f, 0.0f, 1.0f);
    if (m_SpinnerGroupBlurred) m_SpinnerGroupBlurred->SetAlpha(1 - t);
    if (m_SpinnerGroupNotBlurred) m_SpinnerGroupNotBlurred->SetAlpha(t);
}

void NpcWheelMenu::SetSpinnerAngle(float angle) {
    if (m_SpinnerTransform) m_SpinnerTransform->SetLocalEulerAngles({0, 0, angle});
}

// Matches by the reward's source rather than by its contents, so two slices with equal prizes stay
// distinct. The position in m_Widgets counts as the slice number. Without a reward, or when no
// slice has its source, the result is -1, which callers must handle before indexing.
int NpcWheelMenu::SelectedSliceIndex() const {
    for (int i = 0; i < CountOf(m_Widgets); ++i) {
        if (m_SelectedReward && m_Widgets[i]->Entry()->Source == m_SelectedReward->Source) return i;
    }
    return -1;
}

void NpcWheelMenu::ShowCloseButton(bool shown) {
    if (m_CloseButtonContainer) m_CloseButtonContainer->SetActive(shown);
}

bool NpcWheelMenu::IsCloseButtonShown() const {
    return m_CloseButtonContainer && m_CloseButtonContainer->ActiveSelf();
}

void NpcWheelMenu::RefreshTopOverlay() {
    Ref<TopOverlayMenu> overlay;
    if (MenuManager::Instance()->TryGetMenu(overlay)) overlay->ForceUpdate(*this);
}

// Joins the names of what the reward holds into one line, with abilities by name alone and items
// with their amount. An id is tried as an ability first. Amounts of zero or less and ids found in
// neither place are left out, so the result can be empty.
std::string NpcWheelMenu::PrizeName(const NpcReward& reward) {
    std::string name;
    for (const auto& [id, amount] : reward.GetInventory()) {
        if (amount <= 0) continue;
        std::string part;
        if (Ref<AbilityData> ability; AbilityDB::TryGet(id, ability)) {
            part = ability->LocalizedName();
        } else if (Ref<ItemData> item; KeyCatalog::TryGetFromCatalog(id, item)) {
            part = LocUtil::Localize("Menu_Npc_Wheel_Amount", amount, item->LocalizedName());
        } else {
            continue;
        }
        // The separator goes in only once something has been written, so a skipped first entry
        // leaves no leading comma.
        name += name.empty() ? part : Concat(", ", part);
    }
    return name;
}

std::string NpcWheelMenu::PrizeLine() const {
    return m_PrizeText ? m_PrizeText->GetText() : std::string();
}

void NpcWheelMenu::ShowPrizeLine(const std::string& text) {
    if (m_PrizeText) LocUtil::AssignText(m_PrizeText, text);
}

void NpcWheelMenu::OnStartButtonClicked() {
    // A second press during a spin would start another routine turning the same wheel and handing
    // the same reward back again.
    if (m_Spinning) return;
    if (m_StartButtonContainer) m_StartButtonContainer->SetActive(false);
    m_IsAdWheelSpin = false;
    StartRoutine(Spin());
}

// Turns the wheel in three phases, wind-up, spin and landing, then shows the reward and decides
// how the menu can be left. The phases use unscaled time, so a changed game speed does not alter
// them.
Routine NpcWheelMenu::Spin() {
    m_Spinning = true;
    ShowPrizeLine(LocUtil::Localize("Menu_Npc_Wheel_Spinning"));
    // Wind-up.
    float timer = 0;
    const float windUp = engine::Random::Range(m_PreloadAngleMin, m_PreloadAngleMax);
    const float windUpTime = engine::Random::Range(m_PreloadDurationMin, m_PreloadDurationMax);
    while (timer < windUpTime) {
        // Capped at the duration, so that the last step of the wind-up lands on the curve's end
        // and not beyond it.
        timer = std::min(timer + engine::Time::UnscaledDeltaTime(), windUpTime);
        SetSpinnerAngle(engine::LerpAngle(0, windUp, CurveAt(m_PreloadCurve, timer, windUpTime)));
        co_await engine::NextFrame{};
    }

    // The spin, clockwise.
    m_OnSpinStart->Play();
    const float spinTime = engine::Random::Range(m_SpinMinDuration, m_SpinMaxDuration);
    timer = 0;
    float acceleration = 0;
    float velocity = 0;
    // The spin goes on from the angle the wheel really has, so there is no jump after the wind-up.
    // The transform may express that angle as a different multiple of a turn, which does no harm
    // because LandingAngle wraps it.
    m_CurrentSpinAngle = m_SpinnerTransform ? m_SpinnerTransform->LocalEulerAngles().z : windUp;
    while (timer < spinTime) {
        const float delta = engine::Time::UnscaledDeltaTime();
        timer += delta;
        // The acceleration itself ramps up over the whole spin, reaching a quarter of
        // m_SpinAcceleration after 0.5 seconds of a 2 second spin. Both it and the velocity are
        // capped, so a long spin settles at m_SpinVelocity.
        acceleration = std::min(acceleration + m_SpinAcceleration * delta / spinTime, m_SpinAcceleration);
        velocity = std::min(velocity + acceleration, m_SpinVelocity);
        LerpSpinnerGroups(velocity);
        m_CurrentSpinAngle -= velocity * delta;
        SetSpinnerAngle(m_CurrentSpinAngle);
        co_await engine::NextFrame{};
    }

    // The landing on the drawn slice.
    const float landingTime = engine::Random::Range(m_SpinLandingDurationMin, m_SpinLandingDurationMax);
    const float rotations = engine::Random::Range(m_SpinLandingRotationsMin, m_SpinLandingRotationsMax);
    const int slice = SelectedSliceIndex();
    if (slice < 0) engine::Log::Warning("[NpcWheelMenu] The reward has no slice: the wheel lands on the first");
    // The lower bounds keep the slice count from being a zero divisor and turn a missing slice
    // into the first one. The random variance keeps the wheel from stopping at exactly the same
    // spot of a slice each time. It has to be small against a slice's width, which is 45 degrees
    // with 8 slices, or the wheel may come to rest on a neighbour.
    const float end = LandingAngle(m_CurrentSpinAngle, rotations, std::max(CountOf(m_WidgetParents), 1),
                                   std::max(slice, 0), m_StartingWedgeOffset) +
                      engine::Random::Range(-m_SpinLandingAngleVariance, m_SpinLandingAngleVariance);
    timer = 0;
    while (timer < landingTime) {
        timer += engine::Time::UnscaledDeltaTime();
        SetSpinnerAngle(std::lerp(m_CurrentSpinAngle, end, CurveAt(m_SpinLandingCurve, timer, landingTime)));
        ResetSpinnerGroups(timer, landingTime);
        co_await engine::NextFrame{};
    }
    // The last frame of the loop can overshoot the landing time, so the exact end angle is set
    // once more here.
    m_CurrentSpinAngle = end;
    SetSpinnerAngle(end);
    m_OnSpinEnd->Play();
    if (m_SelectedReward) ShowPrizeLine(LocUtil::Localize("Menu_Npc_Wheel_Won", PrizeName(*m_SelectedReward)));

    if (m_SelectedReward) Toast(*m_SelectedReward, m_ToastDuration);
    co_await PlayRewardSequence();
    // Only the free spin hands its outcome back here. The ad spin's was handed back in OnGrant
    // before the wheel turned, and doing it again would count one prize twice.
    if (!m_IsAdWheelSpin) {
        m_SelectedReward->SetAnalyticsSource(Source::LuckyWheel);
        HandOutcome(m_SelectedReward);
    }
    m_Spinning = false;
    // After the ad spin this changes nothing on the wheel: OnWatchSuccess has marked the room's ad
    // wheel as used, so CanOfferAdWheel refuses.
    co_await PrepareAdWheelSpin();

    // With no close button the player could not leave, as the escape button does not close this
    // menu either.
    if (!m_CloseButtonContainer) {
        engine::Log::Warning("[NpcWheelMenu] does not have a Close button hooked up. Auto closing now.");
        CloseMenu();
        co_return;
    }
    // When an ad wheel is on offer, the close button is held back for a moment so that the offer
    // is seen first. The flag is cleared at once, so the delay applies to this offer alone.
    if (m_AdWheelNext) {
        m_AdWheelNext = false;
        co_await engine::WaitRealSeconds(m_DelayBeforeAdWheelCloseButton);
    }
    ShowCloseButton(true);
}

Routine NpcWheelMenu::PlayRewardSequence() {
    // Reset before the selection plays, because its completion is what ends the wait below. A
    // value left from the free spin would skip the ad spin's wait.
    m_SliceSelected = false;
    std::optional<Inventory::Entry> item;
    const int slice = SelectedSliceIndex();
    if (slice >= 0) {
        const auto& widget = m_Widgets[slice];
        widget->SetSelected(Bind(this, &NpcWheelMenu::OnSliceSelected));
        if (m_IsAdWheelSpin) {
            m_ShowTopHUD = true;
            RefreshTopOverlay();
        }
        // The free spin's item is revealed too: its slice alone, a moment before the grand wheel took its place, was
        // easily missed.
        std::pair<Ref<ItemData>, int32_t> granted;
        if (m_SelectedReward->TryGetItem(granted)) {
            item = Inventory::Entry{granted.first->ID(), granted.second};
            if (m_IsAdWheelSpin) RewardSequenceUtil::RequestStartPosition(widget->GetTransform());
        }
    } else {
        // No slice shows the reward, so none plays its selection: the wheel goes on without waiting for one.
        m_SliceSelected = true;
    }
    while (!m_SliceSelected) co_await engine::NextFrame{};
    // Only a reward that yields an item through TryGetItem, and that has a slice, opens the reward
    // sequence. For the rest, the selection and the pause that follows are all there is.
    if (item) {
        const Inventory::Entry pairs[] = {*item};
        RewardSequenceUtil::PlaySequenceMenu(RewardSequenceMenuData::CreateFullscreenGrid(pairs, nullptr, nullptr));
    }
    co_await engine::WaitRealSeconds(1);
    // What the free spin won stays in view until the player taps it away; only then may the next offer follow.
    while (item && !m_IsAdWheelSpin && MenuManager::Instance()->IsMenuOpenOrClosing<RewardSequenceMenu>())
        co_await engine::NextFrame{};
}

// Decides whether the second wheel may follow, and switches the ad button off on each refusal. The
// order matters: the dispenser is checked for null before its cost is read, and the ad rewards are
// populated only after the cheaper checks have passed.
bool NpcWheelMenu::CanOfferAdWheel() {
    const auto turnOff = [this](const char* warning) {
        if (m_AdButtonToggleWidget) m_AdButtonToggleWidget->SetActiveGOCurrent(false);
        engine::Log::Warning(warning);
        return false;
    };
    // Where ads are off the ad button pays the ad key in place of a video, so no video need be ready.
    if (QuorAdDirector::IsAdsEnabled() && !QuorAdDirector::Instance()->IsRewardedVideoAvailable())
        return turnOff("[NpcWheelMenu] Ad's not available");
    if (AccountPrefs::AdWheelWatchedInRoom() || !m_EncounterData->AdRewardDispenser())
        return turnOff("[NpcWheelMenu] Ad wheel used");
    if (!Core::InternetReachabilityDirector::IsReachable()) return turnOff("[NpcWheelMenu] Internet not reachable");
    // More than a test: this fills in the NPC's ad rewards, so calling the method has a side
    // effect even when the cost check afterwards refuses.
    if (!m_LuckyWheelNpc->TryPopuplateAdRewardData()) return turnOff("[NpcWheelMenu] Unable to populate ad data");
    const auto dispenser = m_EncounterData->AdRewardDispenser();
    if (!QuorAccount::Inventory()->IsAffordable(dispenser->CostItemSetID())) {
        if (m_AdButtonToggleWidget) m_AdButtonToggleWidget->SetActiveGOCurrent(false);
        engine::Log::Info(Concat("[NpcWheelMenu] No ad watches available ", dispenser->CostItemSetID()));
        return false;
    }
    return true;
}

Routine NpcWheelMenu::PrepareAdWheelSpin() {
    engine::Log::Info("[NpcWheelMenu] Try PrepareAdWheelSpin");
    if (!CanOfferAdWheel()) co_return;
    engine::Log::Info("[NpcWheelMenu] AdWheelSpinReady");
    const auto battle = Director::Get<AccountBattle>();
    // There may be no battle, or one without a context. The analytics then get "na", an empty
    // chapter and room index 0 in place of a failure.
    const auto context = battle ? battle->Context() : nullptr;
    if (m_AdButtonToggleWidget) {
        m_AdButtonToggleWidget->Initialize(AdTransactionRequest::CreateAdTransactionRequest(
            m_EncounterData->AdRewardDispenser(),
            New<AdBattleAnalyticsSpecialContext>(
                context ? context->GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent) : "na",
                context ? context->Chapter() : std::string(), context ? context->CompletedRoomIndex() : 0, ""),
            Bind(this, &NpcWheelMenu::OnWatchSuccess), Bind(this, &NpcWheelMenu::OnAdWatchFailure),
            Bind(this, &NpcWheelMenu::OnAdWheelButtonClicked)));
    }
    // Time for the toasts of the lucky wheel's abilities.
    for (const auto& [id, amount] : m_SelectedReward->GetInventory()) {
        // Each ability in the reward adds half a second, so three of them hold the swap back by
        // 1.5 seconds.
        if (AbilityDB::Contains(id)) co_await engine::WaitRealSeconds(0.5f);
    }
    m_DisplaySummary = m_LuckyWheelNpc->GetAdRewardDisplaySummary();
    // The refusal is reported as soon as the offer is made, and a press on the ad button follows
    // it with "accept". A player who simply closes the menu has therefore answered already.
    if (MenuData() && MenuData()->Action) MenuData()->Action("reject");
    m_WheelSwap->Play();
    // The old slices stay until the swap animation has run for this long; CleanUp then removes
    // them and puts the wheel back to its start before the new ones are built.
    co_await engine::WaitRealSeconds(m_DelayBeforeWheelSwap);
    CleanUp();
    m_IsAdWheelSpin = true;
    RefreshTopOverlay();
    if (m_LuckyWheelBanner) m_LuckyWheelBanner->SetActive(false);
    if (m_WheelBannerText) m_WheelBannerText->SetText(LocUtil::Localize("Menu_Altar_RandomNPC_AdWheel_Name"));
    if (m_SpecialWheelBanner) m_SpecialWheelBanner->SetActive(true);
    ShowPrizeLine(LocUtil::Localize("Menu_Npc_Wheel_Again"));
    try {
        PrepareWheelSpin(true);
    } catch (const std::exception& error) {
        // The lucky wheel's outcome is back already; the close button lets the room go on.
        engine::Log::Error(Concat("[NpcWheelMenu] ", error.what()));
        if (m_AdButtonToggleWidget) m_AdButtonToggleWidget->SetActiveGOCurrent(false);
        co_return;
    }
    // Set only once the new slices stand. After a failed set-up it stays false, so Spin shows the
    // close button without the extra delay.
    m_AdWheelNext = true;
}

void NpcWheelMenu::OnAdWheelButtonClicked() {
    engine::Log::Info("OnAdWheelButtonClicked");
    ShowCloseButton(false);
    if (MenuData() && MenuData()->Action) MenuData()->Action("accept");
    m_AdWatchPending = true;
    // With ads on, the mark waits for OnWatchSuccess, so a video that fails does not use up the
    // room's ad wheel.
    if (!QuorAdDirector::IsAdsEnabled()) AccountPrefs::SetAdWheelWatchedInRoom(true);
}

void NpcWheelMenu::OnWatchSuccess(const Inventory& granted) {
    // One ad spin a room. Without ads the press itself marks the room's ad wheel as used before its success comes,
    // so the press that this success answers is let through: judging by the mark alone would leave the player with
    // neither a spin nor a close button.
    if (AccountPrefs::AdWheelWatchedInRoom() && !m_AdWatchPending) return;
    // Cleared so that one press is answered once: a repeated success now finds the room marked and
    // nothing pending, and returns above.
    m_AdWatchPending = false;
    engine::Log::Info(Format("[{0}] OnWatchSuccess start", GetType().Name()));
    // The free wheel's reward is dropped, as it has been handed back already. No slice counts as
    // selected until OnGrant sets the new reward.
    m_SelectedReward = nullptr;
    ShowCloseButton(false);
    AccountPrefs::SetAdWheelWatchedInRoom(true);
    m_IsAdWheelSpin = true;
    if (m_AdWheelButtonContainer) m_AdWheelButtonContainer->SetActive(false);
    if (!granted.empty()) {
        // The ad button's request has used the dispenser on the server already, and the account holds the grant:
        // a second use would charge the ad key twice.
        OnGrant(granted, true);
    } else {
        New<UseItemDispenserRequest>(m_EncounterData->AdRewardDispenser())
            ->RequestResponseWithOverlay<UseItemDispenserRequest, UseItemDispenserResponse>(
                Bind(this, &NpcWheelMenu::OnGetItemRewardFromServer), Bind(this, &NpcWheelMenu::OnError));
    }
    engine::Log::Info(Format("[{0}] OnWatchSuccess end", GetType().Name()));
}

bool NpcWheelMenu::OnGetItemRewardFromServer(const Ref<UseItemDispenserRequest>&,
                                             const Ref<UseItemDispenserResponse>& response) {
    engine::Log::Info(Format("[{0}] OnGetItemRewardFromServer start", GetType().Name()));
    const bool spun = OnGrant(response->rewards.items, false);
    engine::Log::Info(Format("[{0}] OnGetItemRewardFromServer end", GetType().Name()));
    return spun;
}

// Turns the server's grant into the ad wheel's outcome and returns whether a spin was started. The
// flag says whether the account already holds the grant, which decides how the reward is redeemed.
bool NpcWheelMenu::OnGrant(const Inventory& granted, bool alreadyApplied) {
    Ref<NpcReward> reward;
    const bool matched = m_LuckyWheelNpc->TryGetAdRewardFromInventory(granted, reward);
    if (!matched) {
        std::string text;
        for (const auto& [id, count] : granted) text += Concat(text.empty() ? "" : ", ", id, ": ", count);
        engine::Log::Error(Format("Unable to find reward for inventory: {0}", text));
        // The grant is the server's all the same: the account takes it, and only the spin is left out.
        reward = New<NpcReward>(nullptr, granted);
    }
    reward->SetAnalyticsSource(Source::AdWheel);
    if (alreadyApplied) {
        m_LuckyWheelNpc->Redeem(*reward);
    } else if (!m_LuckyWheelNpc->TryRedeemAdReward(*reward)) {
        engine::Log::Error("Reward couldn't be redeemed. Check the logs for more details.");
    }
    // Handed back before the wheel turns, so the prize does not depend on the spin reaching its
    // end.
    HandOutcome(reward);
    // A grant that matches none of the ad rewards has no slice to land on, so the close button
    // comes at once in place of a spin.
    if (!matched) {
        ShowCloseButton(true);
        return false;
    }
    m_SelectedReward = reward;
    StartRoutine(Spin());
    return true;
}

void NpcWheelMenu::OnError(RPC::ErrorType errorType, int errorCode) {
    engine::Log::Error(Format("Validate Ad Failure: {0} {1}", engine::EnumName(errorType), errorCode));
    // Without an answer the ad wheel cannot turn; the lucky wheel's outcome is back, so the room may go on.
    ShowCloseButton(true);
}

// The free spin's outcome went back before the ad was offered, so closing here loses no reward.
void NpcWheelMenu::OnAdWatchFailure() {
    engine::Log::Warning("Failed to watch Ad for Adwheel");
    CloseMenu();
}
