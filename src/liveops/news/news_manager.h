#pragma once

#include <vector>

#include "core/services/director_marks.h"
#include "liveops/news/news_data.h"

/// Chooses, once for its life, the news rows that are not expired and whose requirement is met, and answers the
/// carousel with them: those for the login, those behind the carousel button, and after battles those whose show
/// count has come round. It lives while the game moves among the hub, battles and the sandbox.
class NewsManager : public IDirector, public IPostCreateDirector, public ICarouselInfoProvider {
    QUOR_TYPE(NewsManager);

public:
    void OnCreate() override;
    void OnPostCreate() override;
    void OnDestroy() override;
    std::vector<Ref<ICarouselInfo>> GetInfo(const Ref<CarouselInfoContext>& context) override;

    const std::vector<Ref<NewsData>>& Chosen() const { return m_News; }

private:
    void Choose();
    std::vector<Ref<ICarouselInfo>> PostBattleNews();
    void Log(std::string_view text) const;

    std::vector<Ref<NewsData>> m_News;
    /// In memory only: a new manager counts from 0.
    OrderedMap<Ref<NewsData>, int32_t> m_PostBattleCounters;
};
