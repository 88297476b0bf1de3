#pragma once

#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/packed_asset.h"

namespace engine {

class Component;

/// Builds the dormant objects of one packed scene or template: first all of them, then their fields, so that a field
/// may name any. docs/content.md says how references are written.
class ObjectBuilder {
public:
    ObjectBuilder(const PackedAsset& packed, AssetLinker& linker) : m_Packed(packed), m_Linker(linker) {}
    /// Lets go of each object's part of `packed` once it is made, keeping only its components' fields, and of those
    /// as soon as they are read, so that the document and what is built from it are not held whole at once: a scene's
    /// document takes more memory than its objects.
    ObjectBuilder(PackedAsset& packed, AssetLinker& linker, bool releaseReadFields)
        : m_Packed(packed), m_Linker(linker), m_ReleasesReadFields(releaseReadFields) {}

    /// Gives the roots: the one of a template, or those of a scene. When it throws, it leaves nothing behind.
    std::vector<Ref<SceneObject>> CreateObjects(bool isScene);
    void ReadFields() const;

private:
    /// A layer of a component's fields, taken out of the document in fewer bytes: its file is one of the few that
    /// templates come from. A layer of another shape is kept whole, and read as it stands.
    struct KeptLayer {
        Json Fields;
        const std::string* File = nullptr;
        int64_t Scope = 0;
    };

    /// The layers of one component: in the document, or taken out of it into `m_Layers` from `First` on.
    struct ComponentFields {
        Ref<Component> Target;
        const Json* Layers = nullptr;
        size_t First = 0;
        size_t Count = 0;
    };

    struct Node {
        std::string Key;
        const Node* Parent = nullptr;
        std::vector<const Node*> Children;
        /// Empty for the root of a scene.
        Ref<SceneObject> Created;
        /// Each component, with its layers of fields.
        std::vector<ComponentFields> Components;
    };

    void Create(const Json& source, Node* parent, bool onlyChildren);
    void CreateComponents(Node& node, const Json& source);
    void SetProperties(const Node& node, const Json& source) const;
    void ReadLayer(const Node& node, const Component& component, const Json& layer) const;
    void ReadLayer(const Node& node, const Component& component, const Json& fields, int64_t scopeUp,
                   std::string_view file) const;
    /// Takes the layers of one component out of a document that goes.
    ComponentFields KeepLayers(const Ref<Component>& component, const Json& layers);
    Ref<Object> Resolve(const std::string& text, const Type& wanted, const Node& self, const Node& scope) const;
    /// A part of the document, which was given as one to change when the builder releases what it has read.
    static Json& Consumable(const Json& part) { return const_cast<Json&>(part); }

    static std::string PathOf(const Node& node, const Node* scope = nullptr);
    static const Node* FindNearest(std::string_view key, const Node& self, const Node& scope);
    static const Node& FindObject(std::string_view path, const Node& self, const Node& scope);

    const PackedAsset& m_Packed;
    AssetLinker& m_Linker;
    /// Only when `m_Packed` was given as one that may change.
    bool m_ReleasesReadFields = false;
    std::deque<Node> m_Nodes;
    /// The components' layers of fields, taken out of the document while the rest of it goes: plain ones in a few
    /// bytes, others whole.
    std::deque<KeptLayer> m_Layers;
    std::deque<Json> m_WholeLayers;
    std::set<std::string, std::less<>> m_Files;
};

/// Follows a reference to an asset, with or without its '@'. Throws when the asset is not of the wanted type.
Ref<Object> LinkAsset(AssetLinker& linker, std::string_view text, const Type& wanted);

} // namespace engine
