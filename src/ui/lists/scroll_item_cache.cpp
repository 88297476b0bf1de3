/*
 * Keeps a pool of widgets per component class, grown from templates and trimmed to the number in
 * use. `Awake` has to run first, as it registers the classes that the other methods look up. A
 * refill either resizes one class to a known count, or hands widgets out one by one between
 * `BeginItemsUpdate` and `EndItemsUpdate`, which then trims the rest.
 */
#include "ui/lists/scroll_item_cache.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/ui/rect_transform.h"

using engine::Component;
using engine::SceneObject;
using engine::Type;

void ScrollItemCache::Awake() {
    for (const Ref<engine::Transform>& child : std::vector(target->Children())) {
        InitializeWithTemplate(child->GetSceneObject(), false);
    }
    for (const Ref<SceneObject>& asset : Templates) InitializeWithTemplate(asset, true);
}

void ScrollItemCache::InitializeWithTemplate(const Ref<SceneObject>& itemTemplate, bool isAsset) {
    if (!itemTemplate) return Core::DebugUtil::Log("[ScrollItemCache] InitializeWithPrefab : prefab is null");
    for (const Ref<Component>& component : itemTemplate->Components()) {
        // The key is the component's exact class, so asking by a base class finds nothing. A later
        // template of the same class replaces the source, while the list of widgets is kept.
        registeredTemplates[&component->GetType()] = {itemTemplate, isAsset};
        items.try_emplace(&component->GetType());
    }
    if (!isAsset) itemTemplate->SetActive(false);
}

void ScrollItemCache::ReportUnregistered(const Type& type) const {
    Core::DebugUtil::Error("Scroll ", Name(), ": ScrollTarget of type ", type.Name(), " is not registered");
}

void ScrollItemCache::Grow(const Type& type) {
    const TemplateItem source = registeredTemplates.at(&type);
    const Ref<SceneObject> copy = Instantiate(source.Object, target);
    // A child template was switched off at registration, so its copy has to be switched on.
    if (!source.IsAsset) copy->SetActive(true);
    items.at(&type).push_back(copy->GetComponent(type));
}

void ScrollItemCache::Shrink(const Type& type, size_t count) {
    // At once, so that the next layout pass sees the final set.
    while (items.at(&type).size() > count) {
        const Ref<Component> last = items.at(&type).back();
        items.at(&type).pop_back();
        if (last) DestroyImmediate(last->GetSceneObject());
    }
}

bool ScrollItemCache::Resize(const Type& type, size_t count) {
    if (!CheckRegistered(items, type)) return false;
    Shrink(type, count);
    while (items.at(&type).size() < count) Grow(type);
    return true;
}

Ref<Component> ScrollItemCache::PlaceItem(const Type& type, int index) {
    const Ref<Component> widget = At(items.at(&type), index);
    widget->GetTransform()->SetSiblingIndex(index);
    return widget;
}

Ref<Component> ScrollItemCache::NextItem(const Type& type) {
    // The count is per class, but the sibling index runs over all classes: adding A, B, A uses A's
    // widgets 0 and 1, at siblings 0 and 2.
    const size_t index = itemsUpdateDic.at(&type)++;
    if (index == items.at(&type).size()) Grow(type);
    const Ref<Component> widget = items.at(&type).at(index);
    widget->GetTransform()->SetSiblingIndex(itemsUpdateCounter++);
    return widget;
}

void ScrollItemCache::BeginItemsUpdate() {
    itemsUpdateCounter = 0;
    // Every class starts at zero, so one that receives no widget is emptied at the end; `Clear`
    // relies on this.
    for (const auto& [type, widgets] : items) itemsUpdateDic[type] = 0;
}

void ScrollItemCache::EndItemsUpdate() {
    // Emptying the map also closes the update: `AddItems` then reports its class as unregistered
    // until the next begin.
    for (const auto& [type, used] : std::exchange(itemsUpdateDic, {})) Shrink(*type, used);
}

void ScrollItemCache::Clear() {
    BeginItemsUpdate();
    EndItemsUpdate();
}

QUOR_REGISTER(ScrollItemCache) {
    QUOR_FIELDS(target, Templates);
}
