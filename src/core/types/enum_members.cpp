/*
 * Reads the members from the type table and sorts them stably, so names that share a number keep
 * the table's order.
 */
#include "core/types/enum_members.h"

#include "engine/reflect/type.h"

std::vector<std::string> EnumMemberNames(const std::type_info& enumeration) {
    std::vector<engine::Enumerator> members = engine::TypeTable::Of(enumeration).Enumerators();
    std::ranges::stable_sort(members, {}, &engine::Enumerator::Number);

    std::vector<std::string> names;
    for (engine::Enumerator& member : members) names.push_back(std::move(member.Name));
    return names;
}
