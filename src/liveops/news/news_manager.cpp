/*
 * Picks the news rows once at creation and serves them to the carousel as one of its providers.
 * OnCreate fills the list before OnPostCreate registers the manager, so the carousel can't ask for
 * rows that are not chosen yet. GetInfo then filters the list by where the carousel was opened and
 * sets the matching template on each row it returns. OnDestroy withdraws the provider before it
 * drops the rows.
 */
#include "liveops/news/news_manager.h"

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "liveops/news/news_requirement_data.h"
#include "store/carousel/carousel_director.h"

QUOR_REGISTER(NewsManager) {
    type.Mark(GameStateDirectorCreate{GameState::InGame}).Mark(GameStateDirectorPersist{GameState::InGame});
}

void NewsManager::Log(std::string_view text) const {
    Core::DebugUtil::Log(Concat("[NewsManagerConfig] ", text));
}

void NewsManager::OnCreate() {
    Choose();
    m_PostBattleCounters.clear();
}

void NewsManager::OnPostCreate() {
    if (const auto carousel = Director::Get<CarouselDirector>())
        carousel->AddProvider(Ref<ICarouselInfoProvider>(this));
}

void NewsManager::OnDestroy() {
    if (const auto carousel = Director::Get<CarouselDirector>())
        carousel->RemoveProvider(Ref<ICarouselInfoProvider>(this));
    m_News.clear();
    m_PostBattleCounters.clear();
}

// A remainder of exactly 0 already counts as expired. A requirement drops a row only if it is
// found and evaluates to false; an empty ID asks for nothing. A row that expires later stays in
// the list.
void NewsManager::Choose() {
    m_News.clear();
    for (const Ref<NewsData>& row : NewsDB::GetValues()) {
        if (row->GetSecondsRemaining() <= 0) {
            Log(Concat("NewsData '", row->ID(), "' is expired."));
            continue;
        }
        Ref<INewsRequirementData> requirement;
        if (!row->RequirementID().empty() && NewsRequirementDB::TryGet(row->RequirementID(), requirement) &&
            !requirement->Evaluate()) {
            Log(Concat("NewsData '", row->ID(), "' requirement '", row->RequirementID(), "' is not met."));
            continue;
        }
        m_News.push_back(row);
    }
}

std::vector<Ref<ICarouselInfo>> NewsManager::GetInfo(const Ref<CarouselInfoContext>& context) {
    // A call without a context is answered as a login.
    const CarouselInfoSource source = context ? context->Source() : CarouselInfoSource::OnLogin;
    std::vector<Ref<ICarouselInfo>> infos;
    if (source == CarouselInfoSource::OnPostBattle) {
        infos = PostBattleNews();
    } else {
        for (const Ref<NewsData>& row : m_News) {
            const bool wanted = source == CarouselInfoSource::OnLogin ? row->LoginPopup() : row->ShowInMenu();
            if (wanted) infos.push_back(row);
        }
    }
    // The rows are shared, so the template must be set anew for each request. The cast holds
    // because both branches take their entries from m_News.
    for (const Ref<ICarouselInfo>& info : infos) Cast<NewsData>(info)->SetTemplatePrefab(source);
    return infos;
}

// Each call counts as one battle, so asking twice for the same battle brings the news forward.
// With a show count of 3 the counter goes 1, 2, 3; the third call returns the row and resets it to
// 0, and the sixth returns it again. A show count below 1 never returns the row.
std::vector<Ref<ICarouselInfo>> NewsManager::PostBattleNews() {
    // The counters follow the chosen rows: new ones start at 0, and those of rows no longer chosen go.
    OrderedMap<Ref<NewsData>, int32_t> aligned;
    for (const Ref<NewsData>& row : m_News) {
        const auto counter = m_PostBattleCounters.find(row);
        aligned[row] = counter == m_PostBattleCounters.end() ? 0 : counter->second;
    }
    m_PostBattleCounters = std::move(aligned);
    std::vector<Ref<ICarouselInfo>> infos;
    for (const Ref<NewsData>& row : m_News) {
        int32_t& counter = m_PostBattleCounters[row];
        ++counter;
        if (row->PostBattleShowCount() < 1 || counter < row->PostBattleShowCount()) continue;
        infos.push_back(row);
        counter = 0;
    }
    return infos;
}
