#include "engine/assets/atlas_binding.h"

#include <map>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/gfx/sprite.h"

namespace engine::AtlasBinding {

namespace {

struct Tag {
    Ref<SpriteAtlas> Atlas;
    std::map<std::string, Weak<Sprite>> StandIns;
};

struct State {
    std::map<std::string, Tag> Tags;
    Event<std::string, Supply> Requested;
    Event<Ref<SpriteAtlas>> Registered;
};

State& GetState() {
    // Allocated and not deleted, so the state is still there for code that runs during exit.
    static State& state = *new State;
    return state;
}

void Fill(Sprite& standIn, const SpriteAtlas& atlas) {
    const Ref<Sprite> sprite = atlas.GetSprite(standIn.Name());
    if (!sprite) return Log::Warning(fmt::format("[AtlasBinding] {} has no sprite {}", atlas.Name(), standIn.Name()));
    standIn.SetTexture(sprite->GetTexture(), sprite->Region());
    standIn.Pivot = sprite->Pivot;
    standIn.Border = sprite->Border;
    standIn.PixelsPerUnit = sprite->PixelsPerUnit;
}

} // namespace

Event<std::string, Supply>& AtlasRequested() {
    return GetState().Requested;
}

Event<Ref<SpriteAtlas>>& AtlasRegistered() {
    return GetState().Registered;
}

void Register(Ref<SpriteAtlas> atlas) {
    if (!atlas) return;
    Tag& tag = GetState().Tags[atlas->Tag];
    if (tag.Atlas == atlas) return;
    tag.Atlas = atlas;
    for (const auto& [name, standIn] : tag.StandIns) {
        if (standIn) Fill(*standIn, *atlas);
    }
    GetState().Registered(atlas);
}

Ref<Sprite> GetSprite(const std::string& tag, const std::string& name) {
    Tag& entry = GetState().Tags[tag];
    Ref<Sprite> sprite = entry.StandIns[name];
    if (!sprite) {
        sprite = New<Sprite>();
        sprite->SetName(name);
        entry.StandIns[name] = sprite;
        if (entry.Atlas) Fill(*sprite, *entry.Atlas);
    }
    if (!entry.Atlas) GetState().Requested(tag, &Register);
    return sprite;
}

} // namespace engine::AtlasBinding
