/*
 * Holds the parts of the dictionary template that do not depend on its key and value types: key
 * comparison and hashing, the caching rule, error reports and the JSON shorthand.
 */
#include "core/util/assets/data_asset_dictionary.h"

#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "core/util/assets/so_cache_name.h"
#include "engine/base/exception.h"
#include "engine/base/json.h"
#include "engine/base/log.h"

namespace Core {

bool AutoDictionaryForEditor::SameKey::operator()(const Ref<engine::DataAsset>& a,
                                                  const Ref<engine::DataAsset>& b) const {
    const auto named = Cast<SOCacheName>(a);
    return a == b || (named && named->Equals(b));
}

size_t AutoDictionaryForEditor::KeyHash::operator()(const Ref<engine::DataAsset>& key) const {
    const auto named = Cast<SOCacheName>(key);
    // Must agree with SameKey, so named assets hash by their own code and others by identity. The
    // cast keeps a negative id from widening: -1 becomes 4294967295.
    return static_cast<uint32_t>(named ? named->GetHashCode() : key.InstanceId());
}

bool AutoDictionaryForEditor::MayKeepTable() {
    // False makes Init rebuild the table at each look-up, which invalidates iterators already
    // handed out.
    return !BuildConfig::Current().IsEditor;
}

void AutoDictionaryForEditor::ReportNullKey() {
    engine::Log::Warning("DataAssetAutoDictionary.Init() Null key");
}

void AutoDictionaryForEditor::ReportDuplicateKey(const engine::DataAsset& key) {
    DebugUtil::DevException("DataAssetAutoDictionary.Init() Duplicate key " + key.Name());
}

void AutoDictionaryForEditor::ThrowMissingKey(const Ref<engine::DataAsset>& key) {
    throw engine::KeyNotFoundException(Concat("The key \"", key, "\" is not in the dictionary"));
}

engine::Json AutoDictionaryForEditor::ExpandList(const engine::Json& json) {
    // A bare array [a, b] becomes {"serializedList": [a, b]}; other JSON passes unchanged.
    return json.IsArray() ? engine::Json::Object({{"serializedList", json}}) : json;
}

} // namespace Core
