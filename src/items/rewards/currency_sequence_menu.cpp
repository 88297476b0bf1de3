/*
 * Animates gained items as pieces that burst out of a start point and then fly to a target, and
 * closes the menu once they have finished. Opening clears what the last run left, builds pieces
 * and a kicker for the rewards in the inventory, and starts a routine that waits for the flights.
 * Each piece runs its own flight routine, and the menu only polls whether it is still running.
 * Pieces move between the active lists and one shared pool, while kickers are created and
 * destroyed per run.
 */
#include "items/rewards/currency_sequence_menu.h"

#include <algorithm>

#include "content/sprites/sprite_util.h"
#include "core/logging/debug_util.h"
#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "hub/reward_badges.h"
#include "hub/top_overlay_menu.h"
#include "items/consumables/consumable_data.h"
#include "items/keys/currency_data.h"
#include "items/keys/key_catalog.h"
#include "items/keys/material_data.h"
#include "store/purchases/store_service.h"
#include "ui/animation/rizev_context.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(CurrencySequenceItem) {
    QUOR_FIELDS(m_BurstOut, m_FlyToTarget, m_Animator, m_Image);
}

QUOR_REGISTER(CurrencySequenceMenu) {
    QUOR_FIELDS(m_CoinPrefab, m_GemPrefab, m_DefaultCurrencyPrefab, m_MaterialPrefab, m_ConsumablesPrefab,
                m_KickerPrefab, m_DefaultTarget, m_DailyDashTarget, m_DefaultStartingPosition, m_BurstOffsetPosition,
                m_MaxPrefabs, m_MinBurstRadius, m_MaxBurstRadius);
}

// Compares the type objects themselves, which is what shuts out subclasses. TryPickTemplate uses
// dynamic_cast instead and accepts them too.
bool CurrencySequenceMenuData::IsCurrencySequenceItem(const ItemData& item) {
    const engine::Type& type = item.GetType();
    return &type == &TypeOf<CurrencyData>() || &type == &TypeOf<MaterialData>() || &type == &TypeOf<ConsumableData>();
}

void CurrencySequenceItem::Awake() {
    m_BurstOut->Initialize(GetSceneObject());
    m_FlyToTarget->Initialize(GetSceneObject());
}

void CurrencySequenceItem::Start() {
    // A piece that was just made begins its flight when it first becomes active.
    Restart();
}

// Stopping first means that a call from Start after one from the menu still leaves a single flight
// running.
void CurrencySequenceItem::Restart() {
    Stop();
    m_Flight = StartRoutine(Sequence());
}

// Ends the routine as well as the controllers; otherwise its wait on the burst would finish and it
// would go on to play the flight.
void CurrencySequenceItem::Stop() {
    if (m_BurstOut->IsPlaying()) m_BurstOut->Stop();
    if (m_FlyToTarget->IsPlaying()) m_FlyToTarget->Stop();
    m_Flight.Stop();
}

Routine CurrencySequenceItem::Sequence() {
    co_await NextFrame();
    // The random delay of up to a third of a second keeps the pieces of one reward from moving in
    // step.
    co_await WaitRealSeconds(engine::Random::Range(0.0f, 0.33f));
    m_BurstContext->SetTarget(MidPosition);
    m_BurstOut->Play(m_BurstContext);
    co_await WaitWhile([&] { return m_BurstOut->IsPlaying(); });
    // The target's position is read only now, after the burst, so a target that moved in the
    // meantime is still met.
    m_FlyContext->SetTarget(TargetLocation->Position());
    m_FlyToTarget->Play(m_FlyContext);
    co_await WaitWhile([&] { return m_FlyToTarget->IsPlaying(); });
}

// Grows linearly with the count and levels off at m_MaxPrefabs. With the default 24, 100 and 300,
// a count of 12 gives a share of 0.5 and a radius of 200, and 24 or more gives 300.
float CurrencySequenceMenu::BurstRadius(int32_t count) const {
    const float share = std::min(1.0f, static_cast<float>(count) / static_cast<float>(m_MaxPrefabs));
    return m_MinBurstRadius + (m_MaxBurstRadius - m_MinBurstRadius) * share;
}

// The order matters: old pieces go back first so that they can be reused, and the close routine
// starts last because it walks the lists just filled. With no pieces it has nothing to wait for
// and closes the menu.
void CurrencySequenceMenu::OnOpen(const Ref<CurrencySequenceMenuData>& data) {
    ReturnToPool();
    GetOrCreatePrefabs(*data);
    StartRoutine(CloseCoroutine());
}

// Runs on both open and close; a second call in a row finds empty lists and does nothing. The
// sprite and animator controller are cleared because the next user of a piece may be another kind
// of item.
void CurrencySequenceMenu::ReturnToPool() {
    for (const auto& pieces : m_ActivePrefabs) {
        for (const Ref<CurrencySequenceItem>& piece : pieces) {
            piece->Stop();
            piece->GetSceneObject()->SetName("Pooled");
            if (piece->Image()) piece->Image()->SetSprite(nullptr);
            if (piece->Animator()) piece->Animator()->SetController(nullptr);
            piece->GetSceneObject()->SetActive(false);
            m_PrefabPool.push_back(piece);
        }
    }
    m_ActivePrefabs.clear();
    m_ActiveKeys.clear();
    for (const Ref<KickerItem>& kicker : m_KickerList) engine::Destroy(kicker->GetSceneObject());
    m_KickerList.clear();
}

// The templates are shown only while GetOrCreatePrefabs copies them. TakePiece activates recycled
// pieces itself but not new copies, which rely on the template being active.
void CurrencySequenceMenu::SetTemplatesShown(bool shown) {
    for (const auto& prefab :
         {m_CoinPrefab, m_GemPrefab, m_DefaultCurrencyPrefab, m_MaterialPrefab, m_ConsumablesPrefab}) {
        if (prefab) prefab->GetSceneObject()->SetActive(shown);
    }
}

// Sets ownImage when the sprite comes from the template rather than the item. The target is
// changed only for dash points and otherwise keeps the caller's value. True can come with a null
// prefab if that template is not assigned, so the caller checks both.
bool CurrencySequenceMenu::TryPickTemplate(const ItemData& item, Ref<CurrencySequenceItem>& prefab, bool& ownImage,
                                           Ref<engine::Transform>& target) const {
    ownImage = false;
    if (dynamic_cast<const CurrencyData*>(&item)) {
        if (item.ID() == CurrencyData::SoftID) {
            prefab = m_CoinPrefab;
            ownImage = true;
        } else if (item.ID() == CurrencyData::HardID) {
            prefab = m_GemPrefab;
            ownImage = true;
        } else {
            prefab = m_DefaultCurrencyPrefab;
            if (item.ID() == CurrencyData::DashPointsID) target = m_DailyDashTarget;
        }
        return true;
    }
    if (dynamic_cast<const MaterialData*>(&item)) {
        prefab = m_MaterialPrefab;
        return true;
    }
    if (dynamic_cast<const ConsumableData*>(&item)) {
        prefab = m_ConsumablesPrefab;
        ownImage = true;
        return true;
    }
    return false;
}

// A new piece is made only when the pool is empty. The pool is not split by template, so a former
// coin may serve as a material, and its look has to be set again here.
Ref<CurrencySequenceItem> CurrencySequenceMenu::TakePiece(const Ref<CurrencySequenceItem>& prefab, const ItemData& item,
                                                          bool ownImage) {
    Ref<CurrencySequenceItem> piece;
    if (m_PrefabPool.empty()) {
        piece = Instantiate(prefab, GetTransform());
    } else {
        piece = m_PrefabPool.front();
        m_PrefabPool.pop_front();
        piece->GetSceneObject()->SetActive(true);
        if (piece->Animator() && prefab->Animator() && prefab->Animator()->Controller()) {
            piece->Animator()->SetController(prefab->Animator()->Controller());
        }
    }
    if (piece->Image()) {
        if (ownImage && prefab->Image()) {
            piece->Image()->SetSprite(prefab->Image()->GetSprite());
        } else {
            SpriteUtil::SetImageSprite(piece->Image(), item.PrimaryImageRaw());
        }
    }
    return piece;
}

void CurrencySequenceMenu::GetOrCreatePrefabs(const CurrencySequenceMenuData& data) {
    SetTemplatesShown(true);
    Ref<TopOverlayMenu> top;
    if (MenuManager::Exists()) MenuManager::Instance()->TryGetMenu(top);
    int index = -1;
    for (const auto& [id, count] : data.Inventory) {
        ++index;
        Ref<ItemData> item;
        if (!KeyCatalog::TryGetFromCatalog(id, item)) continue;
        // The target is settled from weakest to strongest: the default, the item's place on the
        // HUD, the dash target for dash points, and last the caller's FlyToTarget.
        Ref<engine::Transform> target = m_DefaultTarget;
        if (Ref<engine::Transform> hud; top && top->ExistsOnHUD(*item, hud)) target = hud;
        Ref<CurrencySequenceItem> prefab;
        bool ownImage = false;
        if (!TryPickTemplate(*item, prefab, ownImage, target) || !prefab) {
            Core::DebugUtil::Warning("[CurrencySequence] ", item->ID(), " not supported");
            break;
        }
        if (data.FlyToTarget) target = data.FlyToTarget;

        const bool requested =
            m_RequestedStartPosition && m_RequestedStartPosition->GetSceneObject()->ActiveInHierarchy();
        const Vector3 start = (requested ? m_RequestedStartPosition : m_DefaultStartingPosition)->Position();
        const Vector3 end = target->Position();
        // The vertical burst is capped by the height difference, so its centre does not pass the
        // target. With an offset distance of 200, a target 150 above gives a rise of 150, and one
        // 500 below gives 200 downwards.
        const float rise =
            std::min(glm::distance(m_DefaultStartingPosition->Position(), m_BurstOffsetPosition->Position()),
                     std::abs(end.y - start.y));
        const float sign = end.y >= start.y ? 1.0f : -1.0f;
        const float radius = BurstRadius(count);

        m_KickerPrefab->GetSceneObject()->SetActive(true);
        const Ref<KickerItem> kicker = Instantiate(m_KickerPrefab, m_DefaultTarget);
        m_KickerPrefab->GetSceneObject()->SetActive(false);
        // Five heights are used in turn so that neighbouring labels sit apart; the sixth reward,
        // index 5, starts over at 0. IDs skipped as unknown still advance the index.
        const float stagger = STAGGER_KICKER_HEIGHTS[static_cast<size_t>(index) % STAGGER_KICKER_HEIGHTS.size()];
        kicker->GetTransform()->SetPosition(
            {start.x + 0.5625f * (end.x - start.x), start.y + 0.5f * rise * sign + sign * radius * stagger, start.z});
        kicker->SetupKicker(id, count);
        kicker->PlayKicker();
        m_KickerList.push_back(kicker);

        std::vector<Ref<CurrencySequenceItem>> pieces;
        // Only the number of pieces is capped: at the default limit, 500 coins fly as 24 pieces
        // while the kicker is still given 500.
        for (int32_t j = 0; j < count && j < m_MaxPrefabs; ++j) {
            const Ref<CurrencySequenceItem> piece = TakePiece(prefab, *item, ownImage);
            piece->GetSceneObject()->SetName(id);
            piece->GetTransform()->SetPosition({start.x, start.y, 0});
            piece->TargetLocation = target;
            piece->StartPosition = start;
            const Vector2 scatter = engine::Random::InsideUnitCircle();
            piece->MidPosition = {start.x + 0.75f * (end.x - start.x) + radius * scatter.x,
                                  start.y + rise * sign + radius * scatter.y, start.z};
            // Comes after the positions and target are set, so a recycled piece does not fly with
            // those of its last run.
            piece->Restart();
            pieces.push_back(piece);
        }
        m_ActiveKeys.emplace_back(id, count);
        m_ActivePrefabs.push_back(std::move(pieces));
    }
    SetTemplatesShown(false);
    m_RequestedStartPosition = nullptr;
}

Routine CurrencySequenceMenu::CloseCoroutine() {
    for (size_t reward = 0; reward < m_ActivePrefabs.size(); ++reward) {
        for (size_t piece = 0; piece < m_ActivePrefabs[reward].size(); ++piece) {
            // The bounds are checked again on every poll because ReturnToPool can empty the lists
            // during the wait; the condition then turns false instead of reading a removed piece.
            co_await WaitWhile([&] {
                return reward < m_ActivePrefabs.size() && piece < m_ActivePrefabs[reward].size() &&
                       m_ActivePrefabs[reward][piece]->IsPlaying();
            });
        }
    }
    CloseMenu();
}

// The completion callback runs last, when the pieces are already back in the pool and the store
// has been refreshed.
void CurrencySequenceMenu::OnClosed() {
    ReturnToPool();
    if (const Ref<StoreService> store = StoreService::Instance()) store->RefreshStoreMenuIfOnTop();
    if (MenuData() && MenuData()->OnComplete) MenuData()->OnComplete();
}
