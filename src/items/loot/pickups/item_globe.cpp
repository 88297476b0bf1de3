#include "items/loot/pickups/item_globe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/player/world_ui/unit_world_ui_object.h"
#include "combat/projectiles/projectile2.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/shared_behaviour.h"
#include "core/util/scene/component_util.h"
#include "core/util/scene/screen_util.h"
#include "engine/base/format.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "fx/effects/fx_manager.h"
#include "fx/filters/so_graphic_filter.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "items/display/item_data_list_item.h"
#include "items/keys/item_data.h"
#include "meta/gear/gear_data.h"
#include "rooms/puzzles/trap_effect_loot_chest.h"

QUOR_REGISTER(ItemWorldUIObject) {
    QUOR_FIELDS(m_ListItem, m_Group);
}
QUOR_REGISTER(ItemGlobeBehaviour) {
    QUOR_FIELDS(m_WorldUIPrefab, RarityCommonFX, RarityUncommonFX, RarityRareFX, RarityEpicFX, RarityLegendaryFX);
}

namespace {

/// The globes whose labels are out, in the order that they came: the first of a heap stands for it.
std::vector<Ref<ItemGlobeBehaviour>>& LabelledGlobes() {
    static std::vector<Ref<ItemGlobeBehaviour>> globes;
    return globes;
}

/// Where a shown element and its shown parts lie on the screen, such as the figure beside a bar or the badge that
/// juts out of a tile's corner: `bounds` grows to take them in.
void AddShownBounds(const Ref<engine::Transform>& node, const Ref<engine::Canvas>& canvas, engine::Rect& bounds) {
    if (!node->GetSceneObject()->ActiveSelf()) return;
    if (const auto rect = Cast<engine::RectTransform>(node)) {
        const engine::Rect screen = Core::Util::ScreenRectForUIRect(rect, canvas);
        bounds =
            bounds.width <= 0 && bounds.height <= 0
                ? screen
                : engine::Rect::FromMinMax(glm::min(bounds.Min(), screen.Min()), glm::max(bounds.Max(), screen.Max()));
    }
    for (const Ref<engine::Transform>& child : node->Children()) AddShownBounds(child, canvas, bounds);
}

engine::Rect ShownBounds(const Ref<engine::Transform>& node, const Ref<engine::Canvas>& canvas) {
    engine::Rect bounds;
    AddShownBounds(node, canvas, bounds);
    return bounds;
}

/// Screen pixels between two tiles that step apart.
constexpr float TileGap = 4;

/// One frame's arrangement of the resting labels, on the screen: which heap each joins, which label shows for the heap,
/// and where it steps to. It refers to globes by their place in `LabelledGlobes()`.
struct LabelLayout {
    struct Resting {
        size_t Globe = 0;
        engine::Rect Screen;
        size_t Heap = 0;
    };
    /// The tile that shows for a heap, of one globe or more.
    struct Heap {
        Ref<ItemData> Item;
        /// The first label's place, which the others of the item join by overlapping it.
        engine::Rect Home;
        size_t Shown = 0;
        engine::Rect Screen;
        int32_t Count = 0;
        /// How many tile widths it stepped aside, to the right on the screen or, below zero, to the left.
        int Step = 0;
    };

    void Clear() {
        Labels.clear();
        Heaps.clear();
        HeroRects.clear();
        Canvas = nullptr;
    }

    /// A label joins the first heap of its item whose first tile its own overlaps, or begins one.
    void Add(size_t globe, const ItemWorldUIObject& label) {
        if (!Canvas) Canvas = Core::Util::GetComponentInHighestParent<engine::Canvas>(label.GetTransform());
        const engine::Rect screen = ShownBounds(label.GetTransform(), Canvas);
        const auto heap = std::ranges::find_if(
            Heaps, [&](const Heap& other) { return other.Item == label.Data && other.Home.Overlaps(screen); });
        const auto index = static_cast<size_t>(heap - Heaps.begin());
        if (heap == Heaps.end()) Heaps.push_back({label.Data, screen, globe, screen, 0, 0});
        Heaps[index].Count += label.Quantity;
        Labels.push_back({globe, screen, index});
    }

    bool CoversHero(const engine::Rect& screen) const {
        return std::ranges::any_of(HeroRects, [&screen](const engine::Rect& hero) { return hero.Overlaps(screen); });
    }

    /// A heap whose first tile would cover the hero shows at the first of its labels that would not.
    void ShowHeapsClearOfHero() {
        for (size_t h = 0; h < Heaps.size(); ++h) {
            if (!CoversHero(Heaps[h].Screen)) continue;
            const auto clear = std::ranges::find_if(
                Labels, [&](const Resting& label) { return label.Heap == h && !CoversHero(label.Screen); });
            if (clear == Labels.end()) continue;
            Heaps[h].Shown = clear->Globe;
            Heaps[h].Screen = clear->Screen;
        }
    }

    /// Tiles of different items that overlap step aside, each in turn, into the first free place beside it.
    void StepApart() {
        for (size_t k = 1; k < Heaps.size(); ++k) {
            const engine::Rect home = Heaps[k].Screen;
            for (const int step : {0, 1, -1, 2, -2}) {
                engine::Rect moved = home;
                moved.x += static_cast<float>(step) * (home.width + TileGap);
                if (std::any_of(Heaps.begin(), Heaps.begin() + static_cast<std::ptrdiff_t>(k),
                                [&moved](const Heap& other) { return other.Screen.Overlaps(moved); }))
                    continue;
                Heaps[k].Screen = moved;
                Heaps[k].Step = step;
                break;
            }
        }
    }

    /// Shows each heap's tile where it was placed, unless it would still cover the hero, and hides the rest.
    void Apply(Vector3 screenRight) const {
        const std::vector<Ref<ItemGlobeBehaviour>>& globes = LabelledGlobes();
        for (const Resting& label : Labels) {
            const Heap& heap = Heaps[label.Heap];
            if (heap.Shown == label.Globe) continue;
            const Ref<ItemWorldUIObject>& tile = globes[label.Globe]->Label();
            tile->Show(false, tile->Quantity);
        }
        for (const Heap& heap : Heaps) {
            const Ref<ItemWorldUIObject>& tile = globes[heap.Shown]->Label();
            if (heap.Step != 0) StepTile(*tile, heap, screenRight);
            tile->Show(!CoversHero(heap.Screen), heap.Count);
        }
    }

    /// Moves the tile in the world by as much as it stepped on the screen.
    void StepTile(ItemWorldUIObject& tile, const Heap& heap, Vector3 screenRight) const {
        const auto rect = Cast<engine::RectTransform>(tile.GetTransform());
        const float pixels = rect ? Core::Util::ScreenRectForUIRect(rect, Canvas).width : 0;
        if (pixels <= 0) return;
        // The tile faces the camera, so its own width in the world and on the screen give the scale.
        const auto corners = rect->WorldCorners();
        const float perPixel = engine::Distance(corners[0], corners[3]) / pixels;
        const float step = static_cast<float>(heap.Step) * (heap.Screen.width + TileGap) * perPixel;
        tile.GetTransform()->SetPosition(tile.GetTransform()->Position() + screenRight * step);
    }

    std::vector<Resting> Labels;
    std::vector<Heap> Heaps;
    std::vector<engine::Rect> HeroRects;
    Ref<engine::Canvas> Canvas;
};

/// Where what the hero shows over her head lies on the screen, each bar with its figures, into `rects`.
void HeroElements(const Ref<engine::Canvas>& canvas, std::vector<engine::Rect>& rects) {
    Ref<CombatUnitManager> units;
    Ref<CombatUnit> hero;
    if (!CombatUnitManager::TryGet(units) || !units->TryGetMainPlayer(hero)) return;
    const auto ui = SharedBehaviour::GetComponent<UnitWorldUIBehaviour>(*hero->GetSceneObject());
    if (!ui) return;
    for (const Ref<UnitBehaviourWorldUIObject>& element : ui->Elements()) {
        if (element && element->GetSceneObject()->ActiveInHierarchy())
            rects.push_back(ShownBounds(element->GetTransform(), canvas));
    }
}

} // namespace

void ItemWorldUIObject::Setup(const Ref<ItemData>& data, int quantity) {
    Data = data;
    Quantity = quantity;
    m_ShownCount = quantity;
    m_Shown = true;
    if (m_Group) m_Group->SetAlpha(1);
    if (m_ListItem) m_ListItem->Setup(data, quantity, nullptr);
}

void ItemWorldUIObject::Show(bool shown, int32_t count) {
    if (count != m_ShownCount) {
        m_ShownCount = count;
        if (m_ListItem) m_ListItem->Setup(Data, count, nullptr);
    }
    if (shown == m_Shown) return;
    m_Shown = shown;
    if (m_Group) m_Group->SetAlpha(shown ? 1.0f : 0.0f);
}

void ItemWorldUIObject::OnTeardown() {
    Data = nullptr;
    WorldUIObject::OnTeardown();
}

void ItemGlobeBehaviour::Setup(const Ref<Projectile2>& projectile, const Ref<ItemData>& itemData, int quantity) {
    CleanUp();
    m_Projectile = projectile;
    m_LastPosition = GetTransform()->Position();
    const Ref<WorldUIManager> manager = WorldUIManager::Get();
    if (m_WorldUIPrefab && manager) {
        m_WorldPrefabInstance = manager->GetOrCreateUIElement(m_WorldUIPrefab, GetTransform());
        m_WorldPrefabInstance->Setup(itemData, quantity);
        // First on the world canvas, so that a label lying on the floor draws under every unit's bar and hit text:
        // a heap of drops around the hero never hides her health.
        m_WorldPrefabInstance->GetTransform()->SetAsFirstSibling();
        LabelledGlobes().push_back(Ref<ItemGlobeBehaviour>(this));
    }
    m_StillFrames = 0;
    if (const Ref<engine::SceneObject> effect = itemData ? RarityEffect(*itemData) : RarityCommonFX) {
        m_RarityParticles = Core::FXManager::Spawn(effect, GetTransform()->Position(), GetTransform()->Rotation(),
                                                   GetTransform(), false);
    }
}

Ref<engine::SceneObject> ItemGlobeBehaviour::RarityEffect(const ItemData& item) const {
    Ref<GearData> gear;
    if (!GearDB::TryGet(item.ID(), gear)) return RarityCommonFX;
    if (!RarityCommonFX || !RarityUncommonFX || !RarityRareFX || !RarityEpicFX || !RarityLegendaryFX) return nullptr;
    const std::string& rarity = gear->RarityID();
    if (rarity == "Uncommon") return RarityUncommonFX;
    if (rarity == "Rare") return RarityRareFX;
    if (rarity == "Epic") return RarityEpicFX;
    if (rarity == "Legendary") return RarityLegendaryFX;
    return RarityCommonFX;
}

void ItemGlobeBehaviour::Update() {
    if (!m_Projectile && !m_WorldPrefabInstance) return;
    if (m_Projectile && !m_Projectile->KeepAlive()) {
        CleanUp();
        return;
    }
    const Vector3 position = GetTransform()->Position();
    if (position != m_LastPosition) {
        m_StillFrames = 0;
        if (m_RarityParticles) m_RarityParticles->Stop(true);
        m_RarityParticles = nullptr;
    } else if (m_StillFrames < RestingFrames) {
        ++m_StillFrames;
    }
    m_LastPosition = position;
}

void ItemGlobeBehaviour::LateUpdate() {
    // The first globe to come to its late update arranges them all, once a frame.
    static int arranged = -1;
    if (!m_WorldPrefabInstance || arranged == engine::Time::FrameCount()) return;
    arranged = engine::Time::FrameCount();
    ArrangeLabels();
}

void ItemGlobeBehaviour::ArrangeLabels() {
    const Ref<engine::Camera> camera = engine::Camera::Main();
    if (!camera) return;
    // Kept from frame to frame, so that the pass makes nothing once it has seen its largest heap.
    static LabelLayout layout;
    layout.Clear();
    std::vector<Ref<ItemGlobeBehaviour>>& globes = LabelledGlobes();
    std::erase_if(globes, [](const Ref<ItemGlobeBehaviour>& globe) { return !globe; });
    for (size_t i = 0; i < globes.size(); ++i) {
        const Ref<ItemWorldUIObject>& label = globes[i]->m_WorldPrefabInstance;
        if (!label) continue;
        if (!globes[i]->IsResting()) {
            label->Show(false, label->Quantity);
            continue;
        }
        layout.Add(i, *label);
    }
    if (layout.Heaps.empty()) return layout.Clear();
    HeroElements(layout.Canvas, layout.HeroRects);
    layout.ShowHeapsClearOfHero();
    layout.StepApart();
    layout.Apply(camera->GetTransform()->Right());
    layout.Clear();
}

void ItemGlobeBehaviour::CleanUp() {
    if (m_RarityParticles) m_RarityParticles->Stop(true);
    m_RarityParticles = nullptr;
    std::erase(LabelledGlobes(), Ref<ItemGlobeBehaviour>(this));
    if (m_WorldPrefabInstance) {
        if (const Ref<WorldUIManager> manager = WorldUIManager::Get()) manager->DestroyUIElement(m_WorldPrefabInstance);
        m_WorldPrefabInstance = nullptr;
    }
    m_Projectile = nullptr;
}

void LootChestUIObject::Setup(const Ref<TrapEffectLootChest>& effect) {
    if (m_Effect) m_Effect->OnStateChanged -= Bind(this, &LootChestUIObject::OnStateChanged);
    m_Effect = effect;
    if (m_Effect) m_Effect->OnStateChanged += Bind(this, &LootChestUIObject::OnStateChanged);
    UpdateContainers(TrapEffectLootChestState::None);
    if (m_Timer) m_Timer->GetSceneObject()->SetActive(false);
    if (m_TimerIcon) m_TimerIcon->SetActive(true);
    if (m_TimerImage && m_LotsOfTimeFilter) UIGraphicFilterController::Change(m_TimerImage, m_LotsOfTimeFilter);
    if (m_Timer && m_OutOfTimeFilter) UIGraphicFilterController::Change(m_Timer, m_OutOfTimeFilter);
}

void LootChestUIObject::UpdateContainers(TrapEffectLootChestState state) {
    if (m_TimerContainer) m_TimerContainer->SetActive(m_Effect && m_Effect->TimeLimit() > 0);
    for (size_t i = 0; i < m_StateContainers.size(); ++i) {
        if (m_StateContainers[i]) m_StateContainers[i]->SetActive(i == static_cast<size_t>(state));
    }
}

void LootChestUIObject::OnStateChanged(TrapEffectLootChestState, TrapEffectLootChestState newState) {
    UpdateContainers(newState);
}

void LootChestUIObject::Update() {
    constexpr auto closed = static_cast<size_t>(TrapEffectLootChestState::Closed);
    if (!m_Effect || m_StateContainers.size() <= closed || !m_StateContainers[closed] ||
        !m_StateContainers[closed]->ActiveInHierarchy())
        return;
    if (m_Effect->TimeLimit() <= 0 || m_Effect->TimeRemaining() <= 0)
        return m_StateContainers[closed]->SetActive(false);
    if (m_TimerImage) m_TimerImage->SetFillAmount(m_Effect->TimeRemainingPercent());
    const int seconds = static_cast<int>(std::ceil(m_Effect->TimeRemaining()));
    if (seconds > 9 || !m_Timer) return;
    if (!m_Timer->GetSceneObject()->ActiveSelf()) {
        m_Timer->GetSceneObject()->SetActive(true);
        if (m_TimerIcon) m_TimerIcon->SetActive(false);
        if (m_TimerImage && m_OutOfTimeFilter) UIGraphicFilterController::Change(m_TimerImage, m_OutOfTimeFilter);
    }
    m_Timer->SetText(Format("{0}", seconds));
}

void LootChestUIObject::OnTeardown() {
    if (m_Effect) m_Effect->OnStateChanged -= Bind(this, &LootChestUIObject::OnStateChanged);
    m_Effect = nullptr;
    WorldUIObject::OnTeardown();
}

QUOR_REGISTER(LootChestUIObject) {
    QUOR_FIELDS(m_TimerContainer, m_TimerImage, m_Timer, m_TimerIcon, m_LotsOfTimeFilter, m_OutOfTimeFilter,
                m_StateContainers);
}
