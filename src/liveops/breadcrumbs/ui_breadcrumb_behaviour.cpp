/*
 * Keeps one marker object in step with breadcrumb states. Breadcrumb messages, enabling and
 * explicit requests all go through `StartUpdate`, which schedules a routine for the end of the
 * frame; that routine picks the winning state with `FindState` and hands it to `Show`. The
 * handlers are registered from `Awake` to `OnDestroy`, so messages also arrive while the object is
 * inactive; those are dropped, and `OnEnable` evaluates afresh.
 */
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"

#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/rect_transform.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "liveops/breadcrumbs/breadcrumb_message.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/ui_feature_controller.h"

QUOR_ENUM(UIBreadcrumbBehaviour::Type, ID, Tags, Infer, WaitToBeSet);

QUOR_REGISTER(UIBreadcrumbBehaviour::BreadcrumbState) {
    QUOR_FIELDS(Name, Prefab);
}

QUOR_REGISTER(UIBreadcrumbBehaviour) {
    QUOR_FIELDS(m_MarkerParent, m_Type, m_BreadcrumbID, m_Tags, m_InferTarget, m_States);
}

namespace {

constexpr BreadcrumbMessage::Type Kinds[] = {BreadcrumbMessage::Type::Update, BreadcrumbMessage::Type::Add,
                                             BreadcrumbMessage::Type::Remove};

} // namespace

void UIBreadcrumbBehaviour::SetBreadcrumbId(const std::string& id) {
    if (id.empty()) throw engine::ArgumentException("Value cannot be null or empty. (Parameter 'id')");
    m_Type = Type::ID;
    m_BreadcrumbID = id;
    // Forced because the new breadcrumb may win with the state name already shown, which an
    // unforced update would skip.
    StartUpdate(true);
}

void UIBreadcrumbBehaviour::SetTags(std::vector<std::string> tags) {
    m_Type = Type::Tags;
    m_Tags = std::move(tags);
}

void UIBreadcrumbBehaviour::Awake() {
    if (m_InferTarget) m_InferItem = m_InferTarget->GetComponent<IBreadcrumbItem>();
    // Without a parent of its own, the marker goes under this object's transform.
    if (!m_MarkerParent) m_MarkerParent = Cast<engine::RectTransform>(GetTransform());
    for (const BreadcrumbMessage::Type kind : Kinds)
        BreadcrumbMessage::RegisterAction(kind, Bind(this, &UIBreadcrumbBehaviour::OnBreadcrumbChanged));
    m_FeatureController = GetComponent<UIFeatureController>();
}

void UIBreadcrumbBehaviour::OnDestroy() {
    // Must cover the same kinds and the same bound method as `Awake`, or a handler would outlive
    // the object.
    for (const BreadcrumbMessage::Type kind : Kinds)
        BreadcrumbMessage::DeregisterAction(kind, Bind(this, &UIBreadcrumbBehaviour::OnBreadcrumbChanged));
}

void UIBreadcrumbBehaviour::StartUpdate(bool forced) {
    if (!GameStateManager::IsInGame() || !GetSceneObject()->ActiveInHierarchy() || !Enabled()) return;
    if (IsFeatureLocked()) return;
    // Replacing the pending routine is what merges several requests in one frame. The checks above
    // come first, so a refused request leaves a pending one running.
    m_Update.Stop();
    m_Update = StartRoutine(UpdateAtEndOfFrame(forced));
}

// No controller, an empty key or a key without a row all count as not locked.
bool UIBreadcrumbBehaviour::IsFeatureLocked() const {
    if (!m_FeatureController || m_FeatureController->Key().empty()) return false;
    const Ref<FeatureTokenData> row = FeatureTokenDB::GetOrDefault(m_FeatureController->Key());
    return row && !FeatureManager::Instance()->IsUnlocked(row);
}

Routine UIBreadcrumbBehaviour::UpdateAtEndOfFrame(bool forced) {
    co_await engine::EndOfFrame{};
    bool evaluated = true;
    // The pointer leads into `m_States`. It is used up before the routine could suspend again, so
    // the list can't change in between.
    const BreadcrumbState* state = FindState(evaluated);
    // An empty state makes `Show` remove the marker, so `evaluated` is needed to tell "nothing is
    // on" from "nothing to ask", where the marker stays.
    if (evaluated) Show(state, forced);
}

const UIBreadcrumbBehaviour::BreadcrumbState* UIBreadcrumbBehaviour::FindState(bool& evaluated) const {
    evaluated = true;
    switch (m_Type) {
        case Type::ID: {
            const Ref<AccountBreadcrumbs> breadcrumbs = QuorAccount::Breadcrumbs();
            for (const BreadcrumbState& state : m_States) {
                if (breadcrumbs->GetCustomState(m_BreadcrumbID, state.Name)) return &state;
            }
            return nullptr;
        }
        case Type::Tags: {
            const Ref<AccountBreadcrumbs> breadcrumbs = QuorAccount::Breadcrumbs();
            // States are the outer loop, so their priority beats the order of the tags. With
            // states "New", "Available" and tags A, B, where A is available and B is new, "New"
            // wins.
            for (const BreadcrumbState& state : m_States) {
                for (const std::string& tag : m_Tags) {
                    if (breadcrumbs->GetCustomTagState(tag, state.Name)) return &state;
                }
            }
            return nullptr;
        }
        case Type::Infer:
            // Without an item to ask, the marker is left as it is.
            evaluated = static_cast<bool>(m_InferItem);
            if (!evaluated) return nullptr;
            for (const BreadcrumbState& state : m_States) {
                if (m_InferItem->GetState(state.Name)) return &state;
            }
            return nullptr;
        case Type::WaitToBeSet: evaluated = false; return nullptr;
    }
    throw engine::InvalidOperationException(Format("Unhandled Breadcrumb type: {0}", m_Type));
}

void UIBreadcrumbBehaviour::Show(const BreadcrumbState* state, bool forced) {
    if (!state) {
        if (m_Marker) Destroy(m_Marker);
        m_Marker = nullptr;
        // Forgetting the name lets the same state be shown again later by an unforced update.
        m_ShownState.clear();
        return;
    }
    // Spares the marker from being destroyed and made anew at each breadcrumb change that leaves
    // the winner the same.
    if (!forced && state->Name == m_ShownState) return;
    m_ShownState = state->Name;
    if (m_Marker) Destroy(m_Marker);
    m_Marker = nullptr;
    if (!state->Prefab)
        throw engine::InvalidOperationException(
            Concat("Null Breadcrumb Prefab state ", state->Name, " for ", GetSceneObject()->Name()));
    m_Marker = Instantiate(state->Prefab, m_MarkerParent);
}
