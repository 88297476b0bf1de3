#include "core/localization/text_arguments.h"

#include "core/localization/loc_util.h"

std::string SafeFormatWith(std::string_view format, const TextArguments& arguments) {
    std::vector<engine::FormatArg> views;
    for (const TextArgument& argument : arguments) {
        std::visit([&](const auto& value) { views.emplace_back(value); }, argument);
    }
    return LocUtil::SafeFormatList(format, views);
}

std::string LocalizeWith(std::string_view key, const TextArguments& arguments) {
    return SafeFormatWith(LocUtil::Localize(key), arguments);
}
