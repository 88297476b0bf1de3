/*
 * Teaches the first chapter's lessons over the battle, one segment for each of a few rooms. The
 * director hears a room become active, looks it up in the segment table and, if its lesson is not
 * yet completed, opens the menu and hands it the same message. The menu holds one current segment
 * at a time: OnUpdate runs its delay, starts it, waits for its image and checks its end condition,
 * and EndSegment records it as completed in the account prefs. That record is what keeps a lesson
 * from coming back.
 */
#include "tutorial/battle/tutorial_overlay_menu.h"

#include "run/ui/battle_hud_menu.h"

#include "account/prefs/account_prefs.h"
#include "analytics/model/analytics_message.h"
#include "combat/units/combat_unit.h"
#include "content/bundles/content_abm.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director_marks.h"
#include "engine/input/input.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "game/game_util.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/ui/battle_hud_menu.h"
#include "tutorial/canvas/tutorial_canvases.h"
#include "tutorial/game/tutorial_token_db.h"
#include "ui/menus/menu_manager.h"

QUOR_ENUM(TutorialOverlayMenu::TutorialEndCondition, Duration, PlayerMoved, TapToEnd);
QUOR_ENUM(TutorialOverlayMenu::TutorialAnimation, None, DragHand, TapHand);
QUOR_REGISTER(TutorialOverlayMenu) {
    QUOR_FIELDS(m_TutorialText, m_HandImageTap, m_HandImageDrag, m_TextPositions, m_ImageParent, m_TargetPosition);
}
QUOR_REGISTER(TutorialOverlayDirector) {
    type.Mark(GameStateDirectorCreate{GameState::Battle});
}

using Segment = TutorialOverlayMenu::TutorialSegment;

namespace {

void SetShown(const Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Duration is -1 for each lesson made here and is read only by the Duration end condition, which
// no lesson in the table uses. The text is localised here, when the table is built, not when it is
// shown.
Segment MakeSegment(std::string id, int32_t room, std::string_view textKey, int32_t textPosition,
                    std::optional<std::string> image, float startDelay, TutorialOverlayMenu::TutorialEndCondition end,
                    TutorialOverlayMenu::TutorialAnimation animation, std::string analyticsName) {
    Segment segment;
    segment.ID = std::move(id);
    segment.ChapterID = TutorialDB::FIRST_CHAPTER_ID;
    segment.RoomIndex = room;
    segment.DisplayText = LocUtil::Localize(textKey, "\n");
    segment.TextPosition = textPosition;
    segment.Image = std::move(image);
    segment.StartDelay = startDelay;
    segment.Duration = -1;
    segment.EndCondition = end;
    segment.Animation = animation;
    segment.AnalyticsName = std::move(analyticsName);
    return segment;
}

} // namespace

// The lessons.

const OrderedMap<std::string, Segment>& TutorialDB::GetData() {
    using End = TutorialOverlayMenu::TutorialEndCondition;
    using Animation = TutorialOverlayMenu::TutorialAnimation;
    // Built on the first call and kept until the program ends, which is why
    // FindSegmentForChapterRoom can hand out pointers into it.
    static const OrderedMap<std::string, Segment> segments = [] {
        OrderedMap<std::string, Segment> map;
        for (Segment segment : {
                 MakeSegment("TutorialSegment1", 0, "TXT_Tutorial_FirstRoom", 0, std::nullopt, 1, End::PlayerMoved,
                             Animation::DragHand, "tutorial_1_move_completed"),
                 MakeSegment("TutorialSegment2", 1, "TXT_Tutorial_SecondRoom", 0, std::nullopt, 0, End::TapToEnd,
                             Animation::None, "tutorial_2_shoot_completed"),
                 MakeSegment("TutorialSegment3", 6, "TXT_Tutorial_PuzzleRoom", 1, "PuzzleTutorialImage", 0,
                             End::TapToEnd, Animation::None, "tutorial_3_puzzle_completed"),
             }) {
            // Copied before the move, which could otherwise leave the ID empty by the time the key
            // is made.
            const std::string id = segment.ID;
            map.emplace(id, std::move(segment));
        }
        return map;
    }();
    return segments;
}

// Both chapter and room must match: in the first chapter room 6 gives TutorialSegment3 and room 2
// gives null. Whether the lesson was completed is left for the callers to check.
const Segment* TutorialDB::FindSegmentForChapterRoom(std::string_view chapterID, int32_t roomIndex) {
    for (const auto& [id, segment] : GetData()) {
        if (segment.ChapterID == chapterID && segment.RoomIndex == roomIndex) return &segment;
    }
    return nullptr;
}

// The segment's ID is itself the pref key, so a renamed ID makes a completed lesson count as new.
bool TutorialManager::CheckSegmentCompletion(const Segment& segment) {
    return AccountPrefs::GetBool(segment.ID);
}

void TutorialManager::MarkSegmentComplete(const Segment& segment) {
    AccountPrefs::SetBool(segment.ID, true);
    AccountPrefs::Instance()->Dirty();
}

bool TutorialManager::IsThereATutorialInThisRoom(std::string_view chapterID, int32_t roomIndex) {
    const Segment* segment = TutorialDB::FindSegmentForChapterRoom(chapterID, roomIndex);
    return segment && !CheckSegmentCompletion(*segment);
}

// The menu.

void TutorialOverlayMenu::OnEnable() {
    TutorialMenuT::OnEnable();
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged,
                                       Bind(this, &TutorialOverlayMenu::OnRoomStateChanged));
}

void TutorialOverlayMenu::OnDisable() {
    m_Subscriptions.Clear();
    TutorialMenuT::OnDisable();
}

// Reached both from the menu's own subscription and from the director, so one change can arrive
// twice; the ID comparison below makes the second a no-op. A room with no lesson left to teach
// returns early and leaves the current lesson running.
void TutorialOverlayMenu::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State != RoomStates::Active) return;
    const Ref<ChapterDirector> director = Director::GetOrCreate<ChapterDirector>();
    const Ref<ChapterData> chapter = director->GetChapterData();
    if (!chapter) return;
    const Segment* found = TutorialDB::FindSegmentForChapterRoom(chapter->ID(), data.Index);
    if (!found || TutorialManager::CheckSegmentCompletion(*found)) return;
    // The director hands over the change that it opened the menu on; that lesson is already under way.
    if (m_CurrentSegment && m_CurrentSegment->ID == found->ID) return;
    // EndSegment records the current lesson as completed and lifts its pause before the new one
    // takes over.
    if (m_CurrentSegment) EndSegment();
    m_CurrentSegment = *found;
    m_Timer = 0;
}

// The timer uses scaled time, so the start delay does not pass while the game is paused. The
// comparison is strict: with a delay of 1 the lesson starts on the first update where the timer
// exceeds 1.
void TutorialOverlayMenu::OnUpdate() {
    if (!m_CurrentSegment) return;
    m_Timer += engine::Time::DeltaTime();
    if (m_Timer > m_CurrentSegment->StartDelay && !m_TutorialActive) StartSegment();
    // While the image loads, HasEnded is not reached, so taps made meanwhile do not count and
    // cannot dismiss a lesson whose picture is still to come.
    if (m_TutorialActive && m_CurrentSegment->Image && !IsImageReady()) return;
    if (HasEnded()) EndSegment();
}

void TutorialOverlayMenu::StartSegment() {
    const Segment& segment = *m_CurrentSegment;
    m_TutorialActive = true;
    if (segment.Image && !m_AssetHandle) {
        if (m_ImageParent) SetShown(m_ImageParent->GetSceneObject(), true);
        // Only requested here; IsImageReady places the image once the load is done.
        m_AssetHandle = ContentABM::Instance()->LoadAssetAsyncFromCatalog<engine::SceneObject>(*segment.Image);
        if (!m_AssetHandle) Core::DebugUtil::Error(Concat("[Tutorial] No lesson image named ", *segment.Image));
    }
    if (m_TutorialText) {
        // A position outside the configured list leaves the text where it is rather than reading
        // past the end.
        if (segment.TextPosition >= 0 && segment.TextPosition < CountOf(m_TextPositions))
            m_TutorialText->GetTransform()->SetLocalPosition(m_TextPositions[segment.TextPosition]);
        m_TutorialText->SetText(segment.DisplayText);
        SetShown(m_TutorialText->GetSceneObject(), true);
    }
    SetShown(m_HandImageDrag, segment.Animation == TutorialAnimation::DragHand);
    SetShown(m_HandImageTap, segment.Animation == TutorialAnimation::TapHand);
    // Only tap lessons stop the game; one that waits for the player to move could not end with
    // time at 0. m_PressSeen is cleared so that a press from an earlier lesson does not count.
    if (segment.EndCondition == TutorialEndCondition::TapToEnd) {
        m_PauseHandle = Core::TimeScaleManager::StartTimeEvent(0, false);
        m_PressSeen = false;
    }
    AnalyticsMessage::Route(AnalyticsMessage::Type::TutorialStart, segment);
}

// Gives true when nothing is left to wait for, which includes a missing asset or parent. m_Image
// marks a picture already placed, so that repeated calls do not place it again.
bool TutorialOverlayMenu::IsImageReady() {
    // An image that cannot be found shows nothing and holds up nothing.
    if (!m_AssetHandle) return true;
    if (!m_AssetHandle->IsDone()) return false;
    if (m_Image) return true;
    const Ref<engine::SceneObject> image = m_AssetHandle->GetAsset();
    if (!image || !m_ImageParent) return true;
    m_Image = Tutorial::ShowImageAtTarget(image, m_ImageParent, m_TargetPosition);
    return true;
}

// A Duration lesson is measured from before its delay, so a delay of 1 and a duration of 3 end
// once the timer passes 4. Without a main player the move condition stays false.
bool TutorialOverlayMenu::HasEnded() {
    switch (m_CurrentSegment->EndCondition) {
        case TutorialEndCondition::Duration: return m_Timer > m_CurrentSegment->StartDelay + m_CurrentSegment->Duration;
        case TutorialEndCondition::PlayerMoved: {
            Ref<CombatUnit> player;
            return GameUtil::TryGetMainPlayer(player) && player->IsMoving();
        }
        case TutorialEndCondition::TapToEnd: {
            // Only a tap on the lesson ends it: the finger that steered the hero into the room, lifted now, would
            // dismiss it unread and for good.
            if (engine::Input::WasPointerPressed()) m_PressSeen = true;
            return m_PressSeen && engine::Input::WasPointerReleased();
        }
    }
    return false;
}

// Takes the segment out by value first, since clearing the optional would invalidate a reference
// to it and the later steps still need it. The menu itself is not closed here.
void TutorialOverlayMenu::EndSegment() {
    const Segment segment = *std::exchange(m_CurrentSegment, std::nullopt);
    TutorialManager::MarkSegmentComplete(segment);
    HideAll();
    m_TutorialActive = false;
    AnalyticsMessage::Route(AnalyticsMessage::Type::TutorialEnd, segment);
}

void TutorialOverlayMenu::HideAll() {
    if (m_TutorialText) SetShown(m_TutorialText->GetSceneObject(), false);
    SetShown(m_HandImageTap, false);
    SetShown(m_HandImageDrag, false);
    if (m_ImageParent) SetShown(m_ImageParent->GetSceneObject(), false);
    // The exchange resets the handle, so a pause is ended once even though both EndSegment and
    // OnClosed come through here; a lesson that never paused leaves the handle invalid.
    const int32_t handle = std::exchange(m_PauseHandle, Core::TimeScaleManager::InvalidHandle());
    if (handle != Core::TimeScaleManager::InvalidHandle()) Core::TimeScaleManager::EndTimeEvent(handle);
}

void TutorialOverlayMenu::OnClosed() {
    // A lesson cut short by the end of the battle is seen again next time.
    m_CurrentSegment.reset();
    m_TutorialActive = false;
    HideAll();
}

// Who opens it.

bool TutorialOverlayDirector::IsFirstBattle() {
    // The lessons teach a new player's first battle, which they play before they hold any tutorial token; a battle
    // test of the development options is no such battle.
    return TutorialTokenDB::HasTutorialTokens() && !QuorDebugOptions::SkipToBattle.IsSet();
}

void TutorialOverlayDirector::OnCreate() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged,
                                       Bind(this, &TutorialOverlayDirector::OnRoomStateChanged));
}

// Escape is passed on to the HUD's pause button, if the HUD is found and allows a pause; the
// current lesson is neither ended nor recorded by this.
void TutorialOverlayMenu::OnCloseOnEscapeButton() {
    Ref<BattleHUDMenu> hud;
    if (MenuManager::Instance()->TryGetMenu(hud) && hud->CanPause()) hud->OnPauseButtonClicked();
}

void TutorialOverlayDirector::OnDestroy() {
    m_Subscriptions.Clear();
}

// Checks for an uncompleted lesson before touching the menu, so the overlay is not opened in rooms
// with nothing to teach. No chapter director or no chapter means no lesson.
void TutorialOverlayDirector::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State != RoomStates::Active || !IsFirstBattle()) return;
    const Ref<ChapterDirector> director = Director::Get<ChapterDirector>();
    const Ref<ChapterData> chapter = director ? director->GetChapterData() : nullptr;
    if (!chapter || !TutorialManager::IsThereATutorialInThisRoom(chapter->ID(), data.Index)) return;
    const Ref<MenuManager> menus = MenuManager::Instance();
    Ref<TutorialOverlayMenu> menu;
    if (!menus->TryGetMenu(menu)) {
        Core::DebugUtil::Error(Concat("[Tutorial] No TutorialOverlayMenu to show the lesson of room ", data.Index));
        return;
    }
    // A menu opened now misses the change that opened it, as it listens only while it is enabled.
    if (!menu->IsOpen()) menus->OpenMenu<TutorialOverlayMenu>(NullMenuData::Empty());
    menu->OnRoomStateChanged(data);
}
