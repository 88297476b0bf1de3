/*
 * Drives a testers' overlay whose on/off flag is static while its canvas belongs to an instance. A
 * change of the flag raises a static event, and each live overlay answers by applying the flag to
 * its canvas. While the canvas is active, the frame update counts down and rebuilds the text lines
 * on a refresh. Pieces of a line gather in the shared line builder until it is finished into a
 * text, so one line has to be finished before the next one starts.
 */
#include "debug/overlays/debug_hud.h"

#include "content/bundles/content_abm.h"
#include "core/debug/debug_method_attribute.h"
#include "core/logging/str.h"
#include "core/options/quor_debug_options.h"
#include "core/util/util.h"
#include "debug/overlays/debug_util.h"
#include "engine/base/format.h"
#include "engine/gfx/screen.h"
#include "engine/net/reachability.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/text.h"
#include "fx/music/music_manager.h"
#include "network/internet_reachability_director.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/seed_director.h"

QUOR_REGISTER(DebugHUD) {
    QUOR_FIELDS(m_Canvas, m_SloMeText, m_DebugText, m_DebugText2, m_DebugText3, m_DebugText4);
    QUOR_METHOD(ShowHUD).Mark(DebugMethodAttribute("Debug HUD/Toggle HUD"));
}

namespace Str = Core::Str;

namespace {

/// The readouts refresh on every second frame.
constexpr int RefreshFrames = 3;

const char* NetworkName(engine::NetworkReachability reachability) {
    switch (reachability) {
        case engine::NetworkReachability::CarrierDataNetwork: return "cell";
        case engine::NetworkReachability::LocalAreaNetwork: return "wifi";
        default: return "off";
    }
}

} // namespace

// The event is built on the first call, so a subscriber gets a ready list whatever the order of
// static initialisation.
DebugHUD::OnCheatCalled& DebugHUD::OnCheatHide() {
    static OnCheatCalled handlers;
    return handlers;
}

void DebugHUD::ShowHUD() {
    SetDebugHudValue(!s_HideHUD);
}

void DebugHUD::SetDebugHudValue(bool value) {
    // The flag is stored before the event is raised because the handlers read it back in
    // ToggleHud.
    s_HideHUD = value;
    OnCheatHide()();
}

void DebugHUD::Awake() {
    ToggleHud();
    OnCheatHide() += engine::Bind(this, &DebugHUD::OnCheatHideCalled);
    engine::KeepAcrossScenes(GetSceneObject());
    // It starts hidden whatever the flag says; the flag is only applied at the next change.
    if (m_Canvas) m_Canvas->GetSceneObject()->SetActive(false);
}

void DebugHUD::OnDestroy() {
    // The event outlives the overlay, so without this it would go on calling a destroyed object.
    OnCheatHide() -= engine::Bind(this, &DebugHUD::OnCheatHideCalled);
}

void DebugHUD::ToggleHud() {
    if (m_Canvas) m_Canvas->GetSceneObject()->SetActive(s_HideHUD);
}

bool DebugHUD::IsShowing() const {
    return m_Canvas && m_Canvas->GetSceneObject()->ActiveInHierarchy();
}

void DebugHUD::Update() {
    if (!IsShowing()) return;
    // The counter starts at -1, so the first visible frame refreshes and sets it to 3. The next
    // frame counts to 2 and returns; the one after reaches 1 and refreshes again.
    if (--m_TimeSlice > 1) return;
    m_TimeSlice = RefreshFrames;
    Refresh();
}

void DebugHUD::Refresh() {
    const float scale = engine::Time::TimeScale();
    // Normal speed shows the screen size, such as 1920x1080; a time scale of 0.5 shows 50% in its
    // place.
    if (Core::Util::Approximately(scale, 1.0f)) {
        Str::Add(engine::ToString(engine::Screen::Width()), "x", engine::ToString(engine::Screen::Height()));
    } else {
        Str::Add(engine::ToString(engine::RoundToInt(scale * 100.0)), "%");
    }
    Str::Add(" www: ", NetworkName(Core::InternetReachabilityDirector::InternetReachability()));
    m_SloMeText->SetText(Str::Finish());

    DebugUtil::AddCoreDebugInfoToStr();
    if (ContentABM::Exists()) {
        const Ref<ABM> content = ContentABM::Instance();
        if (const int missing = content->GetDownloadCount(); missing > 0) {
            // With 12 bundles and 3 still to fetch this reads "dl: 9/12"; the part is left out
            // once nothing is missing.
            const int total = content->GetBundleCount();
            Str::Add(" dl: ", engine::ToString(total - missing), "/", engine::ToString(total));
        }
    }
    m_DebugText->SetText(Str::Finish());

    RefreshRoomLines();
    const Ref<MusicManager> music = Director::Get<MusicManager>();
    m_DebugText4->SetText(music ? music->GetActiveMusicString() : "");
    ShowLine(m_DebugText4, QuorDebugOptions::EnableMusicDebugHUD.IsSet());
}

void DebugHUD::RefreshRoomLines() {
    const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>();
    if (chapter) {
        const int index = chapter->CurrentRoomIndex();
        const auto& rooms = chapter->PickedRooms();
        // The index is checked against the picked rooms, since it can lie outside the list.
        if (index >= 0 && index < static_cast<int>(rooms.size())) Str::Add(" rm: ", rooms[index].RoomID());
        const Ref<ChapterData>& data = chapter->GetChapterData();
        // The last room has no chapter part.
        if (data && index >= 0 && index < data->LastRoomIndex())
            Str::Add(" ch: ", data->ID(), " #: ", engine::ToString(index));
    }
    m_DebugText2->SetText(Str::Finish());
    ShowLine(m_DebugText2, !m_DebugText2->GetText().empty());

    // The seed depends on a chapter director, so without one the line is emptied and hidden.
    const Ref<SeedDirector> seeds = chapter ? Director::Get<SeedDirector>() : nullptr;
    m_DebugText3->SetText(seeds ? Concat(" ss: ", seeds->BaseSeed()) : "");
    ShowLine(m_DebugText3, !m_DebugText3->GetText().empty());
}

void DebugHUD::ShowLine(const Ref<engine::Text>& text, bool shown) {
    // Switches the text's parent, so anything else under that parent appears and vanishes with the
    // line.
    text->GetTransform()->Parent()->GetSceneObject()->SetActive(shown);
}
