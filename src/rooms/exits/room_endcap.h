#pragma once

#include "core/util/assets/data_asset_dictionary.h"
#include "core/util/assets/so_cache_name.h"
#include "core/util/assets/so_set.h"

namespace engine {
class SceneObject;
}

/// Names one kind of endcap; each skin has its own look of it for entrances and for exits.
class SORoomEndcap : public Core::SOCacheName {};

/// One visual variant of an exit piece.
class SORoomEndcapVariant : public Core::SOCacheName {};

/// The variants that one variant object of an exit piece stands for.
class SORoomEndcapVariants : public Core::SOSet<SORoomEndcapVariant> {};

/// A named signal that room triggers broadcast.
class SORoomEndcapTrigger : public Core::SOCacheName {};

struct EndcapKVPair : Core::DataAssetDictionary<SORoomEndcap, Ref<engine::SceneObject>> {};

/// The template of each endcap kind.
class EndcapDict : public Core::DataAssetAutoDictionary<EndcapKVPair, SORoomEndcap, Ref<engine::SceneObject>> {};
