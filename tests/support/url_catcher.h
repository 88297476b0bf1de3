#pragma once

#include <string>
#include <vector>

/// Stands in for the system's URL opener while it lives: the links that the game opens are kept here.
class UrlCatcher {
public:
    UrlCatcher();
    UrlCatcher(const UrlCatcher&) = delete;
    UrlCatcher& operator=(const UrlCatcher&) = delete;
    ~UrlCatcher();

    const std::vector<std::string>& Urls() const { return m_Urls; }

private:
    std::vector<std::string> m_Urls;
};
