/*
 * Collects the URLs the engine is asked to open until destruction ends the redirect.
 */
#include "support/url_catcher.h"

#include "engine/device/url_opener.h"

UrlCatcher::UrlCatcher() {
    engine::RedirectOpenedUrls([urls = &m_Urls](const std::string& url) { urls->push_back(url); });
}

UrlCatcher::~UrlCatcher() {
    engine::RedirectOpenedUrls(nullptr);
}
