/*
 * Groups weak references to scene objects and components by their exact class, without keeping
 * them alive. Register and Deregister edit the list of the object's own class, while look-ups go
 * through all classes and let Matches choose between equality and IsA, so a recursive search needs
 * no extra registration.
 */
#include "core/services/mono_director.h"

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"

namespace {

using MemberList = std::vector<Weak<Object>>;

OrderedMap<const engine::Type*, MemberList>& Directors() {
    static OrderedMap<const engine::Type*, MemberList> s_Directors;
    return s_Directors;
}

} // namespace

void MonoDirector::Register(const Ref<Object>& object) {
    MemberList& members = Directors()[&object->GetType()];
    // Released members go first, so that objects which never deregistered don't pile up in the
    // list.
    std::erase_if(members, [](const Weak<Object>& member) { return !member.Get(); });
    // Registering the same object twice leaves one entry, so a single Deregister is enough.
    if (!ContainsItem(members, object)) members.push_back(object);
}

void MonoDirector::Deregister(const Ref<Object>& object) {
    if (MemberList* members = FindValue(Directors(), &object->GetType())) RemoveFirst(*members, object);
}

bool MonoDirector::Matches(const engine::Type& registered, const engine::Type& wanted, Match match) {
    return match == Match::Exact ? registered == wanted : registered.IsA(wanted);
}

Object* MonoDirector::FindLive(const engine::Type& type, Match match) {
    for (const auto& [registered, members] : Directors()) {
        if (!Matches(*registered, type, match)) continue;
        for (const Weak<Object>& member : members) {
            // Testing the weak reference itself also passes over a member that is destroyed but
            // not yet released; Members tests Get() and so includes it.
            if (member) return member.Get();
        }
    }
    return nullptr;
}

Object* MonoDirector::RequireLive(const engine::Type& type, Match match) {
    if (Object* member = FindLive(type, match)) return member;
    throw engine::ArgumentNullException(Concat(match == Match::Exact
                                                   ? "Core.MonoDirector.Get() No director of type "
                                                   : "Core.GetRecursive.Get() No director assignable from type ",
                                               type.Name(), " exists"));
}

std::vector<Object*> MonoDirector::Members(const engine::Type& type, Match match) {
    std::vector<Object*> found;
    for (const auto& [registered, members] : Directors()) {
        if (!Matches(*registered, type, match)) continue;
        for (const Weak<Object>& member : members) {
            if (member.Get()) found.push_back(member.Get());
        }
    }
    return found;
}
