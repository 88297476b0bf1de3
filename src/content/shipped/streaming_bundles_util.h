#pragma once

#include <string>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/reflect/type.h"

namespace engine {
class BundleRequest;
}

namespace StreamingBundlesUtil {

enum class ErrorType { None = 0, Warning = 1, Error = 2 };

/// The folder of the package that holds the shipped bundles, ending in '/'.
std::string PackageFolder();

Ref<Object> GetContentFromWebRequest(engine::BundleRequest& request, std::string_view assetName,
                                     const engine::Type& type, ErrorType& errorType, std::string& error);

/// Takes one asset out of a finished request, and closes the bundle.
template <class T>
Ref<T> GetContentFromWebRequest(engine::BundleRequest& request, std::string_view assetName, ErrorType& errorType,
                                std::string& error) {
    return Cast<T>(GetContentFromWebRequest(request, assetName, TypeOf<T>(), errorType, error));
}

} // namespace StreamingBundlesUtil
