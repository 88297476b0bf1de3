/*
 * Keeps a map from exact class to service, in a function-local static that look-up, creation and
 * destruction share. GetOrCreate searches it and falls back to CreateInternal, which registers the
 * object before OnCreate runs; Destroy runs OnDestroy first and erases afterwards, so a service
 * can be found during both of its hooks. Hooks may call back into the registry, so the loops that
 * run OnDestroy walk copies.
 */
#include "core/services/director.h"

#include <cstdint>

#include "core/types/type_utility.h"
#include "engine/base/containers.h"
#include "engine/base/format.h"
#include "engine/scene/application.h"

QUOR_LOAD_HOOK(AfterFirstScene, Director::Initialize);

namespace {

struct Entry {
    Ref<IDirector> Service;
    /// Spares each typed look-up a dynamic cast.
    void* WholeObject;
};

/// Types are laid out at a common alignment, so their addresses share their low bits, which are the ones that pick a
/// bucket: mixed first, a look-up meets its entry at once instead of probing past the others (a service that is
/// missing, as the account's counters in a test arena, probed past all of them).
struct TypeAddressHash {
    size_t operator()(const engine::Type* type) const noexcept {
        uint64_t bits = reinterpret_cast<uintptr_t>(type);
        // Addresses that are multiples of 16, say, all end in four zero bits. A multiplication
        // carries bits only upwards, so the shift after it brings the mixed high bits down to
        // where a bucket is picked.
        bits ^= bits >> 33;
        bits *= 0xff51afd7ed558ccdULL;
        return static_cast<size_t>(bits ^ (bits >> 33));
    }
};

using Registry = tsl::ordered_map<const engine::Type*, Entry, TypeAddressHash, std::equal_to<>,
                                  std::allocator<std::pair<const engine::Type*, Entry>>,
                                  std::vector<std::pair<const engine::Type*, Entry>>>;

Registry& Directors() {
    static Registry s_Directors;
    return s_Directors;
}

} // namespace

std::string DirectorNotAvailableMessage(const engine::Type& type) {
    return Format("Director of type: {0} is not available!", type.FullName());
}

void Director::Initialize() {
    for (const engine::Type* type : TypeUtility::GetTypesImplementingInterface(TypeOf<IDirector>())) {
        if (type->FindInheritedMark<AutoDirector>()) Create(*type);
    }
}

Ref<IDirector> Director::GetOrCreate(const engine::Type& type) {
    const Entry* entry = FindValue(Directors(), &type);
    return entry ? entry->Service : CreateInternal(type);
}

void Director::GetMatching(List& directors, const Predicate& predicate) {
    directors.clear();
    if (!predicate) return;
    for (const Ref<IDirector>& director : All()) {
        if (predicate(*director)) directors.push_back(director);
    }
}

void Director::DestroyMatching(const Predicate& predicate) {
    List doomed;
    GetMatching(doomed, predicate);
    for (const Ref<IDirector>& director : doomed) {
        const Entry* entry = FindValue(Directors(), &director->GetType());
        // The OnDestroy of an earlier service may have removed this one, or put a new object of
        // the same class in its place that the predicate never saw, so only the very same object
        // is destroyed.
        if (entry && entry->Service == director) Destroy(director->GetType());
    }
}

void Director::DestroyAll() {
    // A copy, because an OnDestroy that creates or destroys services would change the map under
    // the loop.
    const List all = All();
    for (const Ref<IDirector>& director : all) director->OnDestroy();
    Directors().clear();
}

bool Director::IsPersistent(const IDirector& director) {
    return director.GetType().FindInheritedMark<PersistentDirector>() != nullptr;
}

void* Director::Find(const engine::Type& type) {
    const Entry* entry = FindValue(Directors(), &type);
    return entry ? entry->WholeObject : nullptr;
}

IDirector* Director::FindOfType(const engine::Type& type) {
    for (const auto& [serviceType, entry] : Directors()) {
        if (serviceType->IsA(type)) return entry.Service.Get();
    }
    return nullptr;
}

Director::List Director::All() {
    List all;
    all.reserve(Directors().size());
    for (const auto& [type, entry] : Directors()) all.push_back(entry.Service);
    return all;
}

Director::List Director::GetOrCreateBelow(const engine::Type& base, const TypePredicate& predicate) {
    List directors;
    for (const engine::Type* type : TypeUtility::GetTypesImplementingInterfaceOrDerivedFrom(base)) {
        // An OnCreate run here may already have made a service whose class comes later;
        // GetOrCreate then returns that one.
        if (!type->IsAbstract() && (!predicate || predicate(*type))) directors.push_back(GetOrCreate(*type));
    }
    return directors;
}

Ref<IDirector> Director::CreateInternal(const engine::Type& type) {
    if (!type.IsA<IDirector>()) return nullptr;
    const Ref<IDirector> director = Cast<IDirector>(type.Create());
    // The cast to void* gives the start of the whole object, which Get can turn straight into a T*
    // because the key is the exact class.
    Directors().insert({&type, Entry{director, dynamic_cast<void*>(director.Get())}});
    director->OnCreate();
    return director;
}

bool Director::Destroy(const engine::Type& type) {
    const Entry* entry = FindValue(Directors(), &type);
    if (!entry) return false;
    // This reference keeps the service alive through its hook and the erase. The entry pointer is
    // not used after OnDestroy, which may change the map and move its entries.
    const Ref<IDirector> director = entry->Service;
    director->OnDestroy();
    Directors().erase(&type);
    return true;
}
