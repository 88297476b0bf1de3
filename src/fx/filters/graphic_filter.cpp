/*
 * Loads the filter bundle in a task, indexes its filters by name and applies them to graphics on
 * request. OnCreate starts the load, and StartLoading repeats it if the bundle is no longer there.
 * Index fills m_Filters, from which all lookups are served, while m_Graphics records the filter
 * that TryApplyTo last put on a graphic. The greyscale calls use the same filters but bypass that
 * record.
 */
#include "fx/filters/graphic_filter.h"

#include "content/bundles/content_abm.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/graphic.h"

QUOR_REGISTER(GraphicFilter) {
    type.Mark(GameStateDirectorCreate{GameState::Login}).Mark(LoginGameStateDirectorPersist{});
}

namespace {

template <class T>
void RequireGreyscaleFilter(const GraphicFilter& service, std::string_view name) {
    // The lookup also casts, so a filter with the right name but the wrong type fails here as
    // well.
    Ref<T> filter;
    if (!service.TryGetFilter(name, filter))
        throw engine::Exception(Concat("Can't find a Greyscale Filter named ", name));
}

} // namespace

void GraphicFilter::OnCreate() {
    BeginLoad();
}

void GraphicFilter::OnDestroy() {
    Unload();
}

void GraphicFilter::StartLoading(GameState, const Ref<Object>&) {
    if (ContentABM::Instance()->IsAssetBundleLoaded(FILTER_BUNDLE_NAME)) return;
    // The old task must stop and its filters must go first, since indexing a name twice throws.
    Unload();
    BeginLoad();
}

void GraphicFilter::BeginLoad() {
    m_LoadingTask = Core::TaskManager::Instance()->CreateTask(Load());
    m_LoadingTask->Start();
}

void GraphicFilter::Unload() {
    // The member is emptied before the task is stopped, so IsLoadingDone reports false until a new
    // load begins.
    if (const auto task = std::exchange(m_LoadingTask, nullptr)) task->Stop();
    m_Filters.clear();
    m_Graphics.clear();
}

Routine GraphicFilter::Load() {
    const Ref<ABM> content = ContentABM::Instance();
    content->LoadBundle(FILTER_BUNDLE_NAME, true);
    co_await WaitUntil([&] { return content->IsAssetBundleLoaded(FILTER_BUNDLE_NAME); });
    Index(content->LoadAllAssets<SOGraphicFilter>(FILTER_BUNDLE_NAME));
}

void GraphicFilter::Index(const std::vector<Ref<SOGraphicFilter>>& filters) {
    for (const auto& filter : filters) {
        // Empty entries are skipped by the first test; emplace leaves an existing entry untouched
        // and reports the clash.
        if (filter && !m_Filters.emplace(filter->Name(), filter).second) {
            throw engine::Exception("Duplicate Filter name: " + filter->Name());
        }
    }
    // Checked at load time, so that missing greyscale filters show up here and not at the first
    // SetGreyscale.
    RequireGreyscaleFilter<SOGraphicFilterApplyGreyscale>(*this, APPLY_GREYSCALE_NAME);
    RequireGreyscaleFilter<SOGraphicFilterRemoveGreyscale>(*this, REMOVE_GREYSCALE_NAME);
}

Ref<SOGraphicFilter> GraphicFilter::Find(std::string_view name) const {
    const Ref<SOGraphicFilter>* filter = FindValue(m_Filters, name);
    return filter ? *filter : nullptr;
}

Ref<SOGraphicFilter> GraphicFilter::GetFilter(std::string_view name) const {
    if (auto filter = Find(name)) return filter;
    throw engine::KeyNotFoundException(Concat("GraphicFilter with name ", name, " does not exist"));
}

bool GraphicFilter::TryApplyTo(std::string_view name, const Ref<engine::Graphic>& graphic) {
    // Looked up before anything is removed, so an unknown name leaves the graphic's present filter
    // in place.
    const Ref<SOGraphicFilter> filter = Find(name);
    if (!filter) return false;
    TryRemoveFrom(graphic);
    if (!filter->TryApplyTo(graphic)) return false;
    // The limit doubles with the survivors, which keeps sweeps rare: if 4 graphics remain, the
    // next sweep waits for 8 entries.
    if (m_Graphics.size() >= m_SweepAt) ForgetDestroyedGraphics();
    m_Graphics[graphic] = filter;
    return true;
}

bool GraphicFilter::TryRemoveFrom(const Ref<engine::Graphic>& graphic) {
    const auto worn = m_Graphics.find(graphic);
    // The entry is kept if its filter declines the removal.
    if (worn == m_Graphics.end() || !worn->second->TryRemoveFrom(graphic)) return false;
    m_Graphics.erase(worn);
    return true;
}

void GraphicFilter::ForgetDestroyedGraphics() {
    std::erase_if(m_Graphics, [](const auto& worn) { return !worn.first; });
    m_SweepAt = 2 * m_Graphics.size();
}

void GraphicFilter::SetGreyscale(const Ref<engine::Graphic>& graphic, bool greyscale) const {
    (greyscale ? ApplyGreyscaleFilter() : RemoveGreyscaleFilter())->TryApplyTo(graphic);
}
