/*
 * Orders the cards of a query, tells whether one may show in the popup, and makes their widgets. A
 * CarouselInfoSet holds a function and no cards, so GetInfo and HasInfo each gather afresh.
 * CarouselWidgetFactory::Create throws for a null card, a missing template or a template without a
 * widget; TryCreateCarouselWidget turns that into a logged error and a null result, so one bad
 * card need not stop the others.
 */
#include "store/carousel/carousel_info.h"

#include <algorithm>

#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

// The names are listed by hand, so an enumerator added in the header has to be added here too.
QUOR_ENUM(CarouselInfoSource, OnLogin, OnButtonClick, OnPostBattle);
QUOR_ENUM(CarouselAction, na, accept, reject, swipe);
QUOR_ENUM(CarouselWidgetCallToActionInfo::CallToActionResponse, None, CloseWindow, Rebuild);

QUOR_REGISTER(CarouselInfoContext) {
    QUOR_FIELDS(m_Source, m_UUID);
}

// Has no gather function, for which Unsorted returns an empty list.
const CarouselInfoSet CarouselInfoSet::Empty;

std::vector<Ref<ICarouselInfo>> CarouselInfoSet::GetInfo() const {
    std::vector<Ref<ICarouselInfo>> infos = Unsorted();
    // The time left is read once per info, so that one sort sees one value of each.
    struct Keyed {
        Ref<ICarouselInfo> Info;
        int32_t Priority;
        float SecondsRemaining;
        int32_t TieBreaker;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(infos.size());
    for (const Ref<ICarouselInfo>& info : infos) {
        if (!info) {
            // A null card stays in the result with zero keys, leaving it to the caller to skip it,
            // as QueueCards does.
            keyed.push_back({info, 0, 0, 0});
            continue;
        }
        keyed.push_back({info, info->GlobalDisplayPriority(), info->GetSecondsRemaining(),
                         info->SecondsRemainingTieBreakerDisplayPriority()});
    }
    // Priority outweighs time: cards with (priority, seconds) of (3, 900), (5, 100) and (5, 200)
    // come out as (5, 200), (5, 100), (3, 900). The sort must be stable to keep full ties in
    // gathered order.
    std::ranges::stable_sort(keyed, [](const Keyed& x, const Keyed& y) {
        if (x.Priority != y.Priority) return x.Priority > y.Priority;
        if (x.SecondsRemaining != y.SecondsRemaining) return x.SecondsRemaining > y.SecondsRemaining;
        return x.TieBreaker > y.TieBreaker;
    });
    for (size_t i = 0; i < keyed.size(); ++i) infos[i] = keyed[i].Info;
    return infos;
}

bool CarouselInfoSet::HasInfo() const {
    // Read before the loop, so the logged time includes the gathering. Fractions are cut off: 12.9
    // ms is logged as 12.
    const double start = engine::Time::RealtimeSinceStartup();
    bool found = false;
    for (const Ref<ICarouselInfo>& info : Unsorted()) {
        if (info && info->CanShowInCarouselPopup()) {
            found = true;
            break;
        }
    }
    const double elapsed = (engine::Time::RealtimeSinceStartup() - start) * 1000.0;
    Core::DebugUtil::Log(Format("carousel took: {0}ms", static_cast<int64_t>(elapsed)));
    return found;
}

CarouselWidgetInfo::CarouselWidgetInfo(Ref<ICarouselMenu> parentMenu, Ref<CarouselInfoContext> context,
                                       Ref<ICarouselInfo> info,
                                       CarouselPopupDelegates::CallToActionDelegate onCallToActionButtonClicked)
    : ParentMenu(std::move(parentMenu)),
      Context(std::move(context)),
      Info(std::move(info)),
      OnCallToActionButtonClicked(std::move(onCallToActionButtonClicked)) {
    // Tests the member, as the parameter has been moved from. The menu, context and delegate are
    // not checked.
    if (!Info) throw engine::ArgumentNullException("Info");
}

Ref<ICarouselWidget> CarouselWidgetFactory::Create(const Ref<ICarouselInfo>& info) {
    if (!info) throw engine::ArgumentNullException("info");
    const std::string name = info->PrefabName();
    const auto prefab = ContentABM::Instance()->LoadAsset<engine::SceneObject>(name);
    if (!prefab) throw engine::KeyNotFoundException("found no prefab with name: " + name);
    const Ref<engine::SceneObject> instance = engine::Instantiate(prefab);
    // Looked up on the new instance, so that the widget returned belongs to this card's own copy
    // and not to the shared template.
    const auto widget = instance->GetComponent<ICarouselWidget>();
    if (!widget) throw engine::KeyNotFoundException("found no carousel widget on prefab: " + name);
    // Named for its card, so that a scenario can find it.
    instance->SetName(info->ID());
    return widget;
}

Ref<ICarouselWidget> TryCreateCarouselWidget(ICarouselWidgetFactory& factory, const Ref<ICarouselInfo>& info) {
    try {
        return factory.Create(info);
    } catch (const engine::Exception& error) {
        // The factory's throw for a null card ends up here too, hence "(none)". Exceptions of
        // other kinds pass on to the caller.
        Core::DebugUtil::Error("[Carousel] The card ", info ? info->ID() : std::string("(none)"),
                               " is not shown: ", error.what());
        return nullptr;
    }
}
