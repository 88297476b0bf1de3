#include "engine/device/deep_links.h"

namespace engine::DeepLinks {

namespace {

std::string& Latest() {
    static std::string url;
    return url;
}

} // namespace

const std::string& Url() {
    return Latest();
}

Event<const std::string&>& Activated() {
    static Event<const std::string&> activated;
    return activated;
}

void Notify(const std::string& url) {
    Latest() = url;
    Activated()(url);
}

} // namespace engine::DeepLinks
