/*
 * Builds the folder path of the shipped bundles and turns a finished bundle request into a single
 * asset. The checks report failure through a null result, a severity and a text that names the
 * request's URL.
 */
#include "content/shipped/streaming_bundles_util.h"

#include "core/build_config.h"
#include "engine/assets/bundle_request.h"
#include "engine/assets/resources.h"
#include "engine/base/format.h"

namespace StreamingBundlesUtil {

std::string PackageFolder() {
    return engine::Resources::PackagedAssetsPath() + "/AssetBundles/";
}

Ref<Object> GetContentFromWebRequest(engine::BundleRequest& request, std::string_view assetName,
                                     const engine::Type& type, ErrorType& errorType, std::string& error) {
    using Result = engine::BundleRequest::Result;
    // Fills both outputs and gives null, so that each check can return its result directly.
    const auto fail = [&](std::string_view problem, ErrorType severity = ErrorType::Error) -> Ref<Object> {
        errorType = severity;
        error = Concat("StreamingBundlesUtil.RequestAsset() ", request.Url(), problem);
        return nullptr;
    };
    errorType = ErrorType::None;
    error.clear();

    if (!request.IsDone()) return fail(" is not complete");
    if (request.GetResult() == Result::ConnectionError) return fail(" failed with error " + request.Error());
    if (request.GetResult() == Result::ProtocolError) {
        const std::string problem = Concat(" failed with http error ", request.ResponseCode());
        // In the editor a 404 may only mean that the bundles were not built yet, so it counts as a
        // warning.
        const bool notPackedYet = Core::BuildConfig::Current().IsEditor && request.ResponseCode() == 404;
        return notPackedYet ? fail(problem + ". Were the packaged bundles built?", ErrorType::Warning) : fail(problem);
    }

    const Ref<engine::AssetBundle> bundle = request.GetAssetBundle();
    if (!bundle) return fail(" failed bundle is null");
    const Ref<Object> asset = bundle->LoadAsset(assetName, type);
    // The asset has to be taken out before this. Passing false keeps it loaded, and closing ahead
    // of the null check covers the failing path too.
    bundle->Unload(false);
    return asset ? asset : fail(Concat(" failed ", assetName, " is null"));
}

} // namespace StreamingBundlesUtil
