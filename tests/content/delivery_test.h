#pragma once

#include <optional>

#include "content/bundles/abms.h"
#include "content/bundles/content_abm.h"
#include "engine/assets/resources.h"
#include "engine/base/strings.h"
#include "engine/gfx/sprite.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/leftovers.h"
#include "support/source_folder.h"

/// The content manager against a host on loopback, which serves a small content tree. "cards" depends on "art".
class DeliveryTest : public EngineTest {
protected:
    using Names = std::vector<std::string>;
    using TemplateHandle = Ref<BundleAssetHandle<engine::SceneObject>>;

    /// Packs the tree with these files added or changed. The first version is also the installed package.
    void Publish(const test::SourceFolder::Files& changes = {}) {
        m_Source.Write(changes);
        m_Source.MustBuild();
        m_Server.SetHandler(m_Source.Host());
        if (exists(m_Installed / "package")) return;
        copy(m_Source.Output() / "package", m_Installed / "package", std::filesystem::copy_options::recursive);
        m_Package.emplace(m_Installed / "package");
    }

    void Start() { test::StartManagers(m_Server.Url("/")); }
    /// Only the content manager, and without waiting for it.
    void BeginStart() {
        ContentABM::Create()->Reset();
        Content().Initialize(ContentABM::ABM_NAME, m_Server.Url("/"), true);
    }

    static ABM& Content() { return *ContentABM::Instance(); }
    static TemplateHandle Request(const std::string& name, ABM::DownloadPriority priority = {}) {
        return Content().LoadAssetAsyncFromCatalog<engine::SceneObject>(name, {}, false, priority);
    }
    template <class Handle>
    static Handle Await(Handle handle) {
        EXPECT_TRUE(StepUntil([&] { return handle->IsDone(); })) << handle->ToString();
        return handle;
    }

    /// The ordinary content bundles that the host was asked for since the last call.
    Names TakeFetched() {
        constexpr std::string_view FOLDER = "/Android/AndroidContentABM/";
        const auto requests = m_Server.Requests();
        Names names;
        for (; m_SeenRequests < requests.size(); ++m_SeenRequests) {
            const std::string& path = requests[m_SeenRequests].Path;
            if (path.starts_with(FOLDER) && !engine::StartsWithIgnoreCase(path.substr(FOLDER.size()), "android")) {
                names.push_back(path.substr(FOLDER.size()));
            }
        }
        return names;
    }

    std::string BundleBytes(const std::string& name) const {
        return engine::ReadTextFile(m_Source.ContentBundle(name));
    }

    test::SourceFolder m_Source{{
        {"content/art/bundle.json", "{}"},
        {"content/art/gem.svg", test::PlainSvg(8, 8)},
        {"content/cards/bundle.json", "{}"},
        {"content/cards/Card.template", R"({ Image: { Sprite: "gem" } })"},
        {"content/cards/Blank.template", "{}"},
        {"content/extra/bundle.json", "{ split: true }"},
        {"content/extra/A.template", "{}"},
        {"content/extra/B.template", "{}"},
        {"content/extra/Hall.scene", "{ /Door: {} }"},
    }};
    TempFolder m_Installed;
    std::optional<test::InstalledPackage> m_Package;
    ScriptedServer m_Server;

private:
    size_t m_SeenRequests = 0;
};
