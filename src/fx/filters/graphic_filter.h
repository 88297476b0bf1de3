#pragma once

#include <string_view>
#include <unordered_map>

#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"
#include "engine/base/containers.h"
#include "fx/filters/so_graphic_filter.h"

/// Holds the filters of the content by name, and remembers which one each graphic wears. The login waits until it has
/// loaded them; before that it finds none.
class GraphicFilter : public IDirector, public ILoadingDirector {
public:
    static constexpr const char* FILTER_BUNDLE_NAME = "graphicfilters";
    static constexpr const char* APPLY_GREYSCALE_NAME = "GF_Greyscale_Apply";
    static constexpr const char* REMOVE_GREYSCALE_NAME = "GF_Greyscale_Remove";
    static constexpr const char* ACCEPT_GREEN_NAME = "GF_AcceptGreen";
    static constexpr const char* INACTIVE_GREY_NAME = "GF_InactiveGrey";
    static constexpr const char* CARD_GREEN = "GF_Card_Green";
    static constexpr const char* CARD_RED = "GF_Card_Red";
    static constexpr const char* BUTTON_INACTIVE_NAME = INACTIVE_GREY_NAME;
    static constexpr const char* BANNER_EMPTY_NAME = "GF_GearBanner_Empty";
    static constexpr const char* DEFAULT_RARITY = "GF_RarityDefault";

    static Ref<GraphicFilter> Instance() { return Director::GetOrCreate<GraphicFilter>(); }

    /// False also when the filter is no `T`.
    template <class T>
    bool TryGetFilter(std::string_view name, Ref<T>& filter) const {
        filter = Cast<T>(Find(name));
        return !filter.IsEmpty();
    }
    /// Throws `KeyNotFoundException`.
    Ref<SOGraphicFilter> GetFilter(std::string_view name) const;

    Ref<SOGraphicFilter> RedCardFilter() const { return GetFilter(CARD_RED); }
    Ref<SOGraphicFilter> GreenCardFilter() const { return GetFilter(CARD_GREEN); }
    Ref<SOGraphicFilter> ButtonInactiveFilter() const { return GetFilter(BUTTON_INACTIVE_NAME); }
    Ref<SOGraphicFilter> BannerEmptyFilter() const { return GetFilter(BANNER_EMPTY_NAME); }
    Ref<SOGraphicFilter> AcceptGreenFilter() const { return GetFilter(ACCEPT_GREEN_NAME); }
    Ref<SOGraphicFilter> InactiveGreyFilter() const { return GetFilter(INACTIVE_GREY_NAME); }
    Ref<SOGraphicFilter> ApplyGreyscaleFilter() const { return GetFilter(APPLY_GREYSCALE_NAME); }
    Ref<SOGraphicFilter> RemoveGreyscaleFilter() const { return GetFilter(REMOVE_GREYSCALE_NAME); }
    Ref<SOGraphicFilter> DefaultRarityFilter() const { return GetFilter(DEFAULT_RARITY); }

    /// A known filter ends the graphic's earlier one, even if it then refuses the graphic.
    bool TryApplyTo(std::string_view name, const Ref<engine::Graphic>& graphic);
    bool TryRemoveFrom(const Ref<engine::Graphic>& graphic);

    /// These are not remembered.
    void SetGreyscale(const Ref<engine::Graphic>& graphic, bool greyscale) const;
    void ApplyGreyscale(const Ref<engine::Graphic>& graphic) const { SetGreyscale(graphic, true); }
    void RemoveGreyscale(const Ref<engine::Graphic>& graphic) const { SetGreyscale(graphic, false); }

    void OnCreate() override;
    void OnDestroy() override;
    /// Asks for the filters again unless they are there: a hotfix drops their bundle, or the request for it.
    void StartLoading(GameState, const Ref<Object>&) override;
    bool IsLoadingDone() override { return m_LoadingTask && m_LoadingTask->Complete(); }

private:
    void BeginLoad();
    void Unload();
    Routine Load();
    void Index(const std::vector<Ref<SOGraphicFilter>>& filters);
    Ref<SOGraphicFilter> Find(std::string_view name) const;
    void ForgetDestroyedGraphics();

    OrderedMap<std::string, Ref<SOGraphicFilter>> m_Filters;
    std::unordered_map<Ref<engine::Graphic>, Ref<SOGraphicFilter>> m_Graphics;
    /// The size of `m_Graphics` at which it is next swept.
    size_t m_SweepAt = 0;
    Ref<Core::TaskManager::Task> m_LoadingTask;
};
