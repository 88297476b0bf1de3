#include "ui/world/world_ui_object.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

#include "core/game_util.h"
#include "core/pools/pool_instance.h"
#include "core/util/vector_util.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/prefetch.h"
#include "engine/base/registered.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

using engine::Transform;

namespace {
constinit Ref<WorldUIManager> s_Manager;

const WorldUIManager::Pool& RegisteredPool() {
    static const WorldUIManager::Pool* const pool = [] {
        const auto* first = engine::Registered<WorldUIManager::Pool>::First();
        if (!first) throw engine::Exception("No pool is registered for the world UI objects");
        return first;
    }();
    return *pool;
}
} // namespace

void WorldUIBillboard::UpdateFacing(Quaternion facing) {
    const Transform& transform = *GetTransform();
    const Ref<Transform>& parent = transform.Parent();
    // The world rotation that it set stays as long as its parent's pose and its own local rotation do.
    const int32_t parentId = parent.InstanceId();
    const uint64_t parentStamp = parent ? parent->PoseStamp() : 0;
    if (m_HasTurned && parentId == m_ParentId && parentStamp == m_ParentStamp && facing == m_Facing &&
        transform.LocalRotation() == m_Turned)
        return;
    GetTransform()->SetRotation(onlyYaw ? engine::Euler(90, engine::EulerAngles(facing).y, 0) : facing);
    m_Facing = facing;
    m_Turned = transform.LocalRotation();
    m_ParentId = parentId;
    m_ParentStamp = parentStamp;
    m_HasTurned = true;
}

void WorldUIScaler::UpdateScale(Vector3 cameraPosition) {
    if (m_StartDistance <= 0) return;
    const float distance = Core::Util::DistanceXZ(GetTransform()->Position(), cameraPosition);
    GetTransform()->SetLocalScale(Vector3(1 + m_ScaleFactor * (distance / m_StartDistance - 1)));
}

void WorldUIObject::Awake() {
    m_Billboards = GetComponentsInChildren<WorldUIBillboard>();
    m_Scaler = GetComponentInChildren<WorldUIScaler>();
    m_HasScaler = static_cast<bool>(m_Scaler);
    const auto own = [this](const engine::Component& part) { return part.GetTransform() == GetTransform(); };
    m_TurnsItself = std::ranges::all_of(m_Billboards, [&](const auto& billboard) { return own(*billboard); }) &&
                    (!m_Scaler || own(*m_Scaler));
}

bool WorldUIObject::IsInUse() const {
    PoolInstance* const instance = See().Instance;
    return instance ? instance->IsActive() : m_InUse;
}

void WorldUIObject::OnEnable() {
    // Back from hidden: the manager's pass looks at it again.
    if (m_ListedBy) m_ListedBy->Watch(*this);
}

void WorldUIObject::OnDestroy() {
    if (m_ListedBy) m_ListedBy->m_AnyGone = true;
}

void WorldUIObject::Attach(const Ref<Transform>& parent) {
    m_InUse = true;
    m_Parent = parent;
    Unsee();
    m_OffsetStamp = NoOffset;
    if (m_ListedBy) m_ListedBy->Watch(*this);
    GetSceneObject()->SetActive(true);
}

void WorldUIObject::Teardown() {
    m_InUse = false;
    m_Parent = nullptr;
    Unsee();
    m_OffsetStamp = NoOffset;
    OnTeardown();
    if (GetSceneObject()) GetSceneObject()->SetActive(false);
}

Vector3 WorldUIObject::GetOffset() const {
    const Transform* const seen = See().Anchor;
    const Transform& anchor = seen ? *seen : *m_Parent;
    const uint64_t stamp = anchor.PoseStamp();
    if (stamp == m_OffsetStamp && m_Offset == m_OffsetFrom) return m_OffsetAt;
    m_OffsetAt = anchor.Position() + anchor.TransformDirection(m_Offset);
    m_OffsetFrom = m_Offset;
    m_OffsetStamp = stamp;
    return m_OffsetAt;
}

ScreenView::ScreenView(const engine::Camera& camera)
    : m_WorldToCamera(camera.WorldToCamera()),
      m_Aspect(camera.Aspect()),
      m_Orthographic(camera.Orthographic),
      m_Spread(camera.Orthographic ? camera.OrthographicSize : std::tan(camera.FieldOfView * engine::Deg2Rad / 2.0f)) {}

bool ScreenView::Contains(Vector3 point, float margin) const {
    // As the camera's own viewport point: the view's height at the point's depth, and its width by the aspect.
    const Vector3 local = engine::MultiplyPoint(m_WorldToCamera, point);
    if (local.z <= 0) return false;
    const float height = 2.0f * (m_Orthographic ? m_Spread : local.z * m_Spread);
    const float width = m_Aspect * height;
    const float x = (width == 0 ? 0 : local.x / width) + 0.5f;
    const float y = (height == 0 ? 0 : local.y / height) + 0.5f;
    return x >= -margin && x <= 1 + margin && y >= -margin && y <= 1 + margin;
}

const ScreenView& ScreenView::Of(const engine::Camera& camera) {
    struct Kept {
        int32_t Camera = 0;
        int Frame = -1;
        uint64_t Stamp = 0;
        float FieldOfView = 0;
        float OrthographicSize = 0;
        bool Orthographic = false;
        std::optional<ScreenView> View;
    };
    static Kept kept;
    const int frame = engine::Time::FrameCount();
    const uint64_t stamp = camera.GetTransform()->PoseStamp();
    if (!kept.View || kept.Camera != camera.InstanceId() || kept.Frame != frame || kept.Stamp != stamp ||
        kept.FieldOfView != camera.FieldOfView || kept.OrthographicSize != camera.OrthographicSize ||
        kept.Orthographic != camera.Orthographic) {
        kept = {camera.InstanceId(), frame, stamp, camera.FieldOfView, camera.OrthographicSize, camera.Orthographic,
                ScreenView(camera)};
    }
    return *kept.View;
}

bool WorldUIObject::OnScreen(const engine::Camera& camera, Vector3 point) {
    return ScreenView::Of(camera).Contains(point, ScreenMargin);
}

void WorldUIObject::ChangeCulled(bool culled) {
    m_Culled = culled;
    if (engine::RectTransform* const rect = engine::AsRect(*GetTransform())) rect->SetCulled(culled);
    OnCulledChanged(culled);
}

void WorldUIObject::Follow(Vector3 position, Quaternion facing, const Vector3* cameraAt) {
    if (IsSettled(position, facing, cameraAt)) return;
    UpdateBillboards(facing);
    if (cameraAt) UpdateScale(*cameraAt);
    if (!m_FollowsParent) return Settle(position, facing, cameraAt, false);
    // Where it stands already, when neither its point, the pose above it nor its own place changed since it was put
    // there, it is not worked out again through the transforms above it.
    Transform& transform = *GetTransform();
    const Ref<Transform>& parent = transform.Parent();
    const uint64_t parentStamp = parent ? parent->PoseStamp() : 0;
    if (m_HasPlaced && position == m_PlacedAt && parentStamp == m_PlacedStamp &&
        transform.LocalPosition() == m_PlacedLocal)
        return Settle(position, facing, cameraAt, false);
    transform.SetPosition(position);
    m_PlacedAt = position;
    m_PlacedStamp = parentStamp;
    m_PlacedLocal = transform.LocalPosition();
    m_HasPlaced = true;
    Settle(position, facing, cameraAt, true);
}

bool WorldUIObject::IsSettled(Vector3 position, Quaternion facing, const Vector3* cameraAt) const {
    // Its own pose stamp rises with every change of its local pose and of the poses above it, so while it stands the
    // billboards' facing and the scaler's distance are as they were left. After a move it follows once more, as the
    // scale was worked out from where it stood before.
    if (!m_Settled || position != m_SettledAt || facing != m_SettledFacing ||
        (cameraAt != nullptr) != m_SettledWithCamera)
        return false;
    if (cameraAt && m_HasScaler && *cameraAt != m_SettledCamera) return false;
    return OwnTransform().PoseStamp() == m_SettledStamp;
}

void WorldUIObject::Settle(Vector3 position, Quaternion facing, const Vector3* cameraAt, bool moved) {
    m_Settled = m_TurnsItself && !moved;
    if (!m_Settled) return;
    m_SettledAt = position;
    m_SettledFacing = facing;
    m_SettledWithCamera = cameraAt != nullptr;
    if (cameraAt && m_HasScaler) m_SettledCamera = *cameraAt;
    m_SettledStamp = OwnTransform().PoseStamp();
}

void WorldUIObject::SeeAfresh() const {
    const uint64_t destroyed = engine::DestroyedCount();
    m_Seen.Anchor = m_Parent ? m_Parent.Get() : nullptr;
    m_Seen.Instance = m_FXInstance ? m_FXInstance.Get() : nullptr;
    const Ref<engine::SceneObject>& object = GetSceneObject();
    m_Seen.Own = object && object->GetTransform() ? object->GetTransform().Get() : nullptr;
    m_HasSubject = FindsSubject();
    m_EndsOffScreen = EndsOffScreen();
    m_CullsOffScreen = CullsOffScreen();
    m_Seen.At = destroyed;
}

const Transform& WorldUIObject::OwnTransform() const {
    const Transform* const own = See().Own;
    return own ? *own : *GetTransform();
}

void WorldUIObject::PlaceNow() {
    if (!m_Parent || !IsInUse()) return;
    const Ref<engine::Camera> camera = GameUtil::GetMainCamera();
    const Quaternion facing = camera ? engine::LookRotation(camera->GetTransform()->Forward()) : Quaternion();
    const Vector3 position = m_FollowsParent ? GetOffset() : Vector3(0);
    const bool culls = camera && m_FollowsParent && CullsOffScreen() && !OnScreen(*camera, position);
    SetCulled(culls);
    const Vector3 cameraAt = camera ? camera->GetTransform()->Position() : Vector3(0);
    if (!culls) Follow(position, facing, camera ? &cameraAt : nullptr);
}

void WorldUIObject::UpdateBillboards(Quaternion facing) {
    for (const Ref<WorldUIBillboard>& billboard : m_Billboards) billboard->UpdateFacing(facing);
}

void WorldUIObject::UpdateScale(Vector3 cameraPosition) {
    if (m_Scaler) m_Scaler->UpdateScale(cameraPosition);
}

Ref<WorldUIManager> WorldUIManager::Get() {
    return s_Manager;
}

bool WorldUIManager::Exists() {
    return static_cast<bool>(s_Manager);
}

void WorldUIManager::Awake() {
    s_Manager = this;
}

void WorldUIManager::OnDestroy() {
    if (s_Manager == this) s_Manager = nullptr;
}

Ref<WorldUIObject> WorldUIManager::GetOrCreate(const Ref<WorldUIObject>& original, const Ref<Transform>& anchor) {
    for (const Ref<WorldUIObject>& element : m_UIList) {
        if (element && element->GetType() == original->GetType() && !element->IsInUse()) return Reuse(element, anchor);
    }
    return Create(original, anchor);
}

Ref<WorldUIObject> WorldUIManager::Reuse(const Ref<WorldUIObject>& element, const Ref<Transform>& anchor) {
    element->Attach(anchor);
    element->GetTransform()->SetParent(GetTransform(), false);
    element->GetTransform()->SetPosition(anchor->Position());
    return element;
}

Ref<WorldUIObject> WorldUIManager::Create(const Ref<WorldUIObject>& original, const Ref<Transform>& anchor) {
    const Ref<WorldUIObject> element = Instantiate(original, GetTransform());
    element->Attach(anchor);
    element->GetTransform()->SetPosition(element->GetOffset());
    List(element);
    return element;
}

Ref<WorldUIObject> WorldUIManager::GetOrCreatePooled(const Ref<WorldUIObject>& original, const engine::Type& type,
                                                     const Ref<Transform>& anchor, Placing placing) {
    if (!original) return nullptr;
    const Ref<PoolInstance> instance = RegisteredPool().Spawn(original->GetSceneObject(), GetTransform());
    if (!instance) return nullptr;
    const Ref<WorldUIObject> element =
        engine::KeptCast<WorldUIObject>(instance->GetTransform()->GetComponent(type).Get());
    if (!element) return nullptr;
    TakePooled(*element, instance, anchor);
    if (placing == Placing::Now) element->GetTransform()->SetPosition(element->GetOffset());
    return element;
}

Ref<WorldUIObject> WorldUIManager::RestartPooled(WorldUIObject* element, const Ref<WorldUIObject>& original,
                                                 const Ref<Transform>& anchor) {
    if (!element || !original) return nullptr;
    // Held, since the restart runs the hooks of its animations.
    const Ref<WorldUIObject> held = element;
    const Ref<PoolInstance> instance = held->m_FXInstance;
    const Pool& pool = RegisteredPool();
    if (!instance || !pool.Restart || !instance->IsValid() || instance->GetTransform() != held->GetTransform() ||
        held->GetType() != original->GetType() || !pool.Restart(original->GetSceneObject(), instance, GetTransform()))
        return nullptr;
    TakePooled(*held, instance, anchor);
    return held;
}

void WorldUIManager::TakePooled(WorldUIObject& element, const Ref<PoolInstance>& instance,
                                const Ref<Transform>& anchor) {
    element.m_FXInstance = instance;
    element.Unsee();
    if (element.m_ListedBy.Get() != this) List(&element);
    element.Attach(anchor);
}

void WorldUIManager::PreparePooled(const Ref<WorldUIObject>& original, int count) {
    if (!original) return;
    const Ref<engine::SceneObject>& prefab = original->GetSceneObject();
    const WorldUIManager::Pool& pool = RegisteredPool();
    if (pool.Size(prefab) >= count) return;
    // All are taken at once, so that each spawn clones; then all are let go.
    std::vector<Ref<PoolInstance>> taken;
    taken.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Ref<PoolInstance> instance = pool.Spawn(prefab, GetTransform());
        if (!instance) break;
        taken.push_back(instance);
        const Ref<WorldUIObject> element =
            engine::KeptCast<WorldUIObject>(instance->GetTransform()->GetComponent(original->GetType()).Get());
        if (!element) continue;
        element->m_FXInstance = instance;
        element->Unsee();
        if (element->m_ListedBy.Get() != this) List(element);
    }
    for (const Ref<PoolInstance>& instance : taken) instance->Stop(true);
}

void WorldUIManager::DestroyUIElement(const Ref<WorldUIObject>& element) {
    const Ref<WorldUIObject> kept = element;
    if (!kept || kept->m_ListedBy.Get() != this) return;
    const auto index = static_cast<size_t>(kept->m_ListIndex);
    if (index >= m_UIList.size() || m_UIList[index] != kept) return;
    m_UIList[index] = nullptr;
    m_ListSeen[index].Forget();
    kept->m_ListedBy = nullptr;
    kept->m_ListIndex = -1;
    Renumber();
    kept->Teardown();
    Destroy(kept->GetSceneObject());
}

void WorldUIManager::List(const Ref<WorldUIObject>& element) {
    element->m_ListedBy = this;
    element->m_ListIndex = CountOf(m_UIList);
    m_UIList.push_back(element);
    m_ListSeen.emplace_back();
    m_Sightings.emplace_back();
    Watch(*element);
}

void WorldUIManager::Watch(const WorldUIObject& element) {
    const auto index = static_cast<size_t>(element.m_ListIndex);
    if (index / 64 >= m_Watched.size()) m_Watched.resize(index / 64 + 1);
    m_Watched[index / 64] |= uint64_t{1} << (index % 64);
}

void WorldUIManager::Renumber() {
    // Which objects were watched is told by their old places, so it is read before they move.
    std::vector<bool> watched(m_UIList.size());
    for (size_t i = 0; i < m_UIList.size(); ++i) watched[i] = (m_Watched[i / 64] >> (i % 64) & 1) != 0;
    size_t kept = 0;
    for (size_t i = 0; i < m_UIList.size(); ++i) {
        if (!m_UIList[i]) continue;
        watched[kept] = watched[i];
        m_UIList[kept] = m_UIList[i];
        m_ListSeen[kept] = m_ListSeen[i];
        m_Sightings[kept] = m_Sightings[i];
        // An object that another manager listed since keeps its place there.
        if (m_UIList[kept]->m_ListedBy.Get() == this) m_UIList[kept]->m_ListIndex = static_cast<int>(kept);
        ++kept;
    }
    m_UIList.resize(kept);
    m_ListSeen.resize(kept);
    m_Sightings.resize(kept);
    std::ranges::fill(m_Watched, 0);
    for (size_t i = 0; i < kept; ++i) {
        if (watched[i]) m_Watched[i / 64] |= uint64_t{1} << (i % 64);
    }
    m_AnyGone = false;
}

WorldUIObject* WorldUIManager::NextWatched(int& word, uint64_t& bits) {
    if (word < 0) return nullptr;
    while (bits == 0) {
        if (--word < 0) return nullptr;
        bits = m_Watched[static_cast<size_t>(word)];
    }
    const int bit = 63 - std::countl_zero(bits);
    bits &= ~(uint64_t{1} << bit);
    const auto index = static_cast<size_t>(word) * 64 + bit;
    return m_ListSeen[index].Of(m_UIList[index]);
}

void WorldUIManager::FetchAhead(const WorldUIObject* next, const WorldUIObject* later) {
    // The elements lie apart, and each one's pass waits first on its own lines, then on its anchor's, its own
    // transform's and its pooled instance's, which those lines name: the lines are fetched two elements ahead, and
    // what they name one ahead, once they are in.
    if (later) {
        const auto* const bytes = reinterpret_cast<const char*>(later);
        engine::Prefetch(bytes);
        for (size_t line = 0; line < 3; ++line) engine::Prefetch(bytes + WorldUIObject::InlineLineStart() + line * 64);
    }
    if (next) {
        // As last seen: a target destroyed since is still there to be fetched, and the pass sees it afresh.
        const WorldUIObject::Seen& seen = next->m_Seen;
        if (seen.Anchor) engine::Prefetch(seen.Anchor->ChainFields());
        if (seen.Own) engine::Prefetch(seen.Own->ChainFields());
        engine::Prefetch(seen.Instance);
    }
}

bool WorldUIManager::OnScreen(size_t index, Vector3 point) {
    Sighting& sighting = m_Sightings[index];
    // A point that is not a number equals nothing, so it is tested each time.
    if (sighting.View != m_ViewEdition || sighting.At != point)
        sighting = {point, m_ViewEdition, m_View->Contains(point, WorldUIObject::ScreenMargin)};
    return sighting.OnScreen;
}

void WorldUIManager::LateUpdate() {
    if (m_UIList.empty()) return;
    const Ref<engine::Camera> camera = GameUtil::GetMainCamera();
    const Quaternion facing = camera ? engine::LookRotation(camera->GetTransform()->Forward()) : Quaternion();
    const ScreenView* const view = camera ? &ScreenView::Of(*camera) : nullptr;
    // Nothing that the pass moves is above the camera, so its place is read once.
    const Vector3 cameraAt = camera ? camera->GetTransform()->Position() : Vector3(0);
    const Vector3* const cameraPlace = camera ? &cameraAt : nullptr;
    if (view && (!m_View || !(*m_View == *view))) {
        m_View = *view;
        ++m_ViewEdition;
    }
    // Only the objects attached since they were last found out of use are looked at, from the last to the first. The
    // objects that are gone are dropped after the pass, so that the list is walked once.
    const int lastWord = static_cast<int>(m_Watched.size()) - 1;
    // The walk two objects ahead of the pass, which tells what to fetch: it finds each object once, and only hints
    // come of it, so that a bit that the pass changes meanwhile misleads it at worst.
    int aheadWord = lastWord;
    uint64_t aheadBits = lastWord >= 0 ? m_Watched[static_cast<size_t>(lastWord)] : 0;
    NextWatched(aheadWord, aheadBits);
    const WorldUIObject* next = NextWatched(aheadWord, aheadBits);
    const WorldUIObject* later = NextWatched(aheadWord, aheadBits);
    for (int word = lastWord; word >= 0; --word) {
        uint64_t bits = m_Watched[word];
        while (bits != 0) {
            const int bit = 63 - std::countl_zero(bits);
            bits &= ~(uint64_t{1} << bit);
            // Nothing in the pass adds to the list or moves it, so the entry is read in place, without a count.
            const auto index = static_cast<size_t>(word) * 64 + bit;
            FetchAhead(next, later);
            next = std::exchange(later, NextWatched(aheadWord, aheadBits));
            WorldUIObject* const element = m_ListSeen[index].Of(m_UIList[index]);
            if (!element || !element->IsInUse()) {
                // Out of use, it stays so until its next `Attach`.
                m_Watched[word] &= ~(uint64_t{1} << bit);
                if (!element) m_AnyGone = true;
                continue;
            }
            if (!element->See().Anchor) continue;
            // A hidden object is placed when it shows again, so that it costs nothing meanwhile: an enabled one
            // leaves the pass until its `OnEnable`, which comes as it shows. One that runs is on an active object,
            // which is not read then.
            if (!element->IsActiveAndEnabled() && !element->GetSceneObject()->ActiveSelf()) {
                if (element->Enabled()) m_Watched[word] &= ~(uint64_t{1} << bit);
                continue;
            }
            const bool follows = element->FollowsParent();
            const Vector3 position = follows ? element->GetOffset() : Vector3(0);
            const bool ends = element->See().Instance && element->SawEndsOffScreen();
            const bool culls = !ends && element->SawCullsOffScreen();
            if (follows && view && (ends || culls) && !OnScreen(index, position)) {
                // Off screen, a text would most likely end before anyone saw it again.
                if (ends)
                    element->m_FXInstance->Stop(true);
                else
                    element->SetCulled(true);
                continue;
            }
            element->SetCulled(false);
            element->Follow(position, facing, cameraPlace);
        }
    }
    if (m_AnyGone) Renumber();
}

QUOR_REGISTER(WorldUIBillboard) {
    QUOR_FIELDS(onlyYaw);
}

QUOR_REGISTER(WorldUIScaler) {
    QUOR_FIELDS(m_StartDistance, m_ScaleFactor);
}

QUOR_REGISTER(WorldUIObject) {
    type.Abstract();
    QUOR_FIELDS(m_Offset, m_FollowsParent);
}

QUOR_REGISTER(WorldUIManager) {}
