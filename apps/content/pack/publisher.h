#pragma once

#include <map>
#include <set>
#include <string>

#include "apps/content/pack/asset_compiler.h"
#include "apps/content/pack/bundle_builder.h"
#include "apps/content/pack/output_folder.h"

namespace packer {

/// Lays the compiled assets out as the content host and the application's package hold them.
class Publisher {
public:
    Publisher(SourceTree& tree, AssetCompiler& compiler, OutputFolder& output, Diagnostics& diagnostics);

    /// Takes in what was compiled, and checks the dependencies of the bundles; it may follow faults of other assets.
    void Gather();
    /// After `Gather`, when every asset of the tree compiled and the dependencies are sound.
    void Publish();

private:
    struct Bundle {
        const SourceBundle* Source;
        BundleBuilder Builder;
        std::set<std::string> Dependencies;
        /// For each dependency, the first asset that refers into it.
        std::map<std::string, std::string> FirstUsers;
        std::vector<std::string> ListedAssets;
        bool Shipped = false;
        bool Intro = false;
    };

    void Collect(const SourceAsset& asset);
    /// Each dependency must be a bundle of the same manager, and none may lead back to where it began.
    void CheckDependencies();
    bool FindRing(const std::string& name, std::vector<std::string>& path, std::set<std::string>& done);
    void MarkShipped(const std::string& name, bool intro);
    engine::Json NamesWith(Delivery manager, bool Bundle::* flag) const;
    void AddShippingConfig();
    void PublishManager(Delivery manager);
    uint64_t Write(const std::string& path, const BundleBuilder& bundle);
    void Ship(const std::string& name, const Bundle& bundle, const std::string& managerFolder);

    SourceTree& m_Tree;
    AssetCompiler& m_Compiler;
    OutputFolder& m_Output;
    Diagnostics& m_Diagnostics;
    std::map<std::string, Bundle> m_Bundles;
    uint64_t m_ShippedBytes = 0;
};

} // namespace packer
