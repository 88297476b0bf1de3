/*
 * Turns the document of a scene or template into live objects in two passes. CreateObjects walks
 * the tree depth first and makes a Node for each entry, with its object, properties and
 * components, but only notes where the fields of the components are. ReadFields then reads those
 * fields, at which point a reference can name any object of the tree, and it must therefore come
 * second. Text references are resolved over the Nodes, by key and within the scope of the file
 * that a layer came from. Faults in a property or field are reported to the linker and building
 * goes on.
 */
#include "engine/assets/object_builder.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/containers.h"
#include "engine/base/strings.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/asset.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

namespace {

// Null both for an unknown name and for a type that cannot be created.
const Type* FindComponentType(const Json& component) {
    const Type* type = TypeTable::Find(component.At("type").AsString(), TypeOf<Component>());
    return type && type->CanCreate() ? type : nullptr;
}

/// The one that the object names; else a rectangle if it is UI or lies in one.
const Type& TransformTypeOf(const Json& source, const Ref<Transform>& parent) {
    // Being UI is merely noted along the way, since a later component may still name a transform,
    // and the first one named decides.
    bool isUi = Is<RectTransform>(parent);
    for (const Json& component : source.At("components").Items()) {
        const Type* type = FindComponentType(component);
        if (type && type->IsA<Transform>()) return *type;
        isUi |= type && type->IsA<UiBehaviour>();
    }
    return isUi ? TypeOf<RectTransform>() : TypeOf<Transform>();
}

/// One number is `unit` times that; two leave z as it is in `rest`.
Vector3 ReadVector(const Json& json, Vector3 unit, Vector3 rest) {
    // A scale of 2 gives 2 on each axis, while a rotation of 90 turns by that much about
    // Axis::Forward alone.
    if (json.IsNumber()) return unit * static_cast<float>(json.AsDouble());
    if (json.Size() != 2 && json.Size() != 3) throw FormatException("expected two or three numbers");
    // With two numbers the third axis keeps its value from `rest`: a scale of [2, 3] becomes (2,
    // 3, 1), a position of [2, 3] becomes (2, 3, 0).
    for (int axis = 0; const Json& number : json.Items()) rest[axis++] = static_cast<float>(number.AsDouble());
    return rest;
}

int ReadLayerNumber(const Json& json) {
    const int layer = json.IsString() ? Layers::FromName(json.AsString()) : FromJson<int>(json);
    // Catches a negative result of the name lookup as well as a negative number in the document.
    if (layer < 0) throw FormatException("there is no such layer");
    return layer;
}

// Gets every member of an object's entry; keys such as "children" and "components" match nothing
// here and are passed over.
void SetProperty(SceneObject& object, std::string_view key, const Json& value) {
    Transform& transform = *object.GetTransform();
    if (key == "name") object.SetName(value.AsString());
    if (key == "active") object.SetActive(value.AsBool());
    if (key == "layer") object.SetLayer(ReadLayerNumber(value));
    if (key == "tag") object.SetTag(value.AsString());
    if (key == "position") transform.SetLocalPosition(ReadVector(value, Vector3(1), Vector3(0)));
    if (key == "rotation") transform.SetLocalEulerAngles(ReadVector(value, Axis::Forward, Vector3(0)));
    if (key == "scale") transform.SetLocalScale(ReadVector(value, Vector3(1), Vector3(1)));
}

/// `selector` is empty, "Type" or "Type:index".
Ref<Object> SelectPart(const Ref<SceneObject>& object, std::string_view selector, const Type& wanted) {
    if (selector.empty()) return ViewAs(object, wanted);
    const std::vector<std::string> words = Split(selector, ':');
    int skip = words.size() > 1 ? Parse<int>(words[1]) : 0;
    for (const Ref<Component>& component : object->Components()) {
        const Type& type = component->GetType();
        // The count goes down only on a match of the name, so "Image:1" is the second Image
        // whatever lies between. The name must be that of the component's own type, not of a base.
        if ((type.Name() == words[0] || type.FullName() == words[0]) && skip-- == 0) return ViewAs(component, wanted);
    }
    return nullptr;
}

} // namespace

Ref<Object> LinkAsset(AssetLinker& linker, std::string_view text, const Type& wanted) {
    const std::string name(text.substr(text.starts_with('@') ? 1 : 0));
    const Ref<Object> asset = linker.Link(name, wanted);
    Ref<Object> view = ViewAs(asset, wanted);
    // A null from the linker is passed on as null; only an asset that exists but has no fitting
    // view is a fault.
    if (asset && !view) throw FormatException(fmt::format("the asset \"{}\" is no {}", name, wanted.Name()));
    return view;
}

std::vector<Ref<SceneObject>> ObjectBuilder::CreateObjects(bool isScene) {
    try {
        Create(m_Packed.Document.At("root"), nullptr, isScene);
    } catch (const std::exception&) {
        // The nodes list whatever was made before the failure, including objects that no caller
        // has seen yet.
        for (const Node& node : m_Nodes) DestroyImmediate(node.Created);
        throw;
    }
    std::vector<Ref<SceneObject>> roots;
    for (const Node& node : m_Nodes) {
        // The node of a scene's root has no object, so the objects right below it have no parent
        // and count as roots.
        if (node.Created && !node.Created->GetTransform()->Parent()) roots.push_back(node.Created);
    }
    return roots;
}

void ObjectBuilder::Create(const Json& source, Node* parent, bool onlyChildren) {
    // Children point to this node and the recursion below adds more nodes, which is sound because
    // a deque does not move its elements when it grows at the end.
    Node& node = m_Nodes.emplace_back();
    node.Key = source.At("key").AsString();
    node.Parent = parent;
    if (parent) parent->Children.push_back(&node);

    if (!onlyChildren) {
        const Ref<Transform> above = parent && parent->Created ? parent->Created->GetTransform() : nullptr;
        node.Created = SceneObject::CreateDormant(node.Key, TransformTypeOf(source, above));
        if (above) node.Created->GetTransform()->SetParent(above, false);
        // The parent's layer is only a default: it is set before the properties, so that a "layer"
        // of the object's own replaces it.
        if (above) node.Created->SetLayer(parent->Created->Layer());
        SetProperties(node, source);
        CreateComponents(node, source);
    }
    for (const Json& child : source.At("children").Items()) {
        Create(child, &node, false);
        // The child and all below it are made, and their fields kept apart.
        if (m_ReleasesReadFields) Consumable(child) = Json();
    }
}

void ObjectBuilder::SetProperties(const Node& node, const Json& source) const {
    for (const auto& [key, value] : source.Members()) {
        // Each property is tried by itself, so a bad "position" is reported and the "scale" after
        // it is still set.
        try {
            SetProperty(*node.Created, key, value);
        } catch (const Exception& error) {
            m_Linker.Report(m_Packed.Path, fmt::format("{}: {}: {}", PathOf(node), key, error.what()));
        }
    }
}

void ObjectBuilder::CreateComponents(Node& node, const Json& source) {
    const Ref<Transform>& transform = node.Created->GetTransform();
    // When the document stays whole, the component just points into it, so the document has to
    // outlive ReadFields.
    const auto layersOf = [&](const Ref<Component>& target, const Json& component) {
        const Json& layers = component.At("layers");
        return m_ReleasesReadFields ? KeepLayers(target, layers) : ComponentFields{target, &layers};
    };
    for (const Json& component : source.At("components").Items()) {
        const Type* type = FindComponentType(component);
        if (type && !type->IsA<Transform>()) {
            // Components are added in document order, and ReadFields follows the same order.
            node.Components.push_back(layersOf(node.Created->AddComponent(*type), component));
        } else if (type && transform->GetType().IsA(*type)) {
            // The transform was made along with the object, so its entry only adds fields. An
            // entry for a base type fits too: one that says Transform is accepted on a
            // RectTransform, but not the reverse.
            node.Components.push_back(layersOf(transform, component));
        } else {
            m_Linker.Report(m_Packed.Path,
                            fmt::format("{}: {}: {}", PathOf(node), component.At("type").AsString(),
                                        type ? "the object has another transform" : "unknown component"));
        }
    }
}

ObjectBuilder::ComponentFields ObjectBuilder::KeepLayers(const Ref<Component>& component, const Json& layers) {
    const auto isPlain = [](const Json& layer) {
        if (!layer.IsObject()) return false;
        const Json* scope = layer.Find("scope");
        const Json* file = layer.Find("file");
        // The exact size rules out members that KeptLayer has no room for: "scope" and "fields"
        // make 2, and "file" makes 3.
        return layer.Size() == (file ? 3u : 2u) && scope && scope->IsInteger() && layer.Find("fields") &&
               (!file || file->IsString());
    };
    if (!layers.IsArray() || !std::ranges::all_of(layers.Items(), isPlain)) {
        // One odd layer keeps the component's whole list together, so that the order of its layers
        // is not lost. The deque keeps the address valid as more are added.
        return {component, &m_WholeLayers.emplace_back(std::move(Consumable(layers)))};
    }
    // The start is noted before anything is appended; the layers of one component then lie side by
    // side in m_Layers. A null in place of Layers tells ReadFields to use this range.
    const ComponentFields kept{component, nullptr, m_Layers.size(), layers.Size()};
    for (const Json& layer : layers.Items()) {
        KeptLayer& taken = m_Layers.emplace_back();
        taken.Fields = std::move(Consumable(layer.At("fields")));
        taken.Scope = layer.At("scope").AsInt64();
        // Layers from the same file share one string, and a set keeps the address of its elements
        // as it grows.
        if (const Json* file = layer.Find("file")) taken.File = &*m_Files.insert(file->AsString()).first;
    }
    Consumable(layers) = Json();
    return kept;
}

void ObjectBuilder::ReadFields() const {
    for (const Node& node : m_Nodes) {
        for (const ComponentFields& fields : node.Components) {
            if (fields.Layers) {
                // Layers that are no list are skipped without a report.
                if (!fields.Layers->IsArray()) continue;
                for (const Json& layer : fields.Layers->Items()) ReadLayer(node, *fields.Target, layer);
                if (m_ReleasesReadFields) Consumable(*fields.Layers) = Json();
                continue;
            }
            for (size_t index = fields.First; index < fields.First + fields.Count; ++index) {
                const KeptLayer& layer = m_Layers[index];
                // A layer without a file of its own belongs to the asset being built.
                ReadLayer(node, *fields.Target, layer.Fields, layer.Scope, layer.File ? *layer.File : m_Packed.Path);
                // The fields are gone after this, so a builder that releases them can read them
                // once only.
                Consumable(layer.Fields) = Json();
            }
        }
    }
}

// Unpacks a layer that was left in its document form. A missing or ill-typed part is caught here,
// while faults in the fields themselves are handled by the overload it calls.
void ObjectBuilder::ReadLayer(const Node& node, const Component& component, const Json& layer) const {
    std::string_view file = m_Packed.Path;
    try {
        if (const Json* included = layer.Find("file")) file = included->AsString();
        ReadLayer(node, component, layer.At("fields"), layer.At("scope").AsInt64(), file);
    } catch (const std::exception& error) {
        m_Linker.Report(file, fmt::format("{}: {}: {}", PackedAsset::NameOf(file), component.TypeName(), error.what()));
    }
}

void ObjectBuilder::ReadLayer(const Node& node, const Component& component, const Json& fields, int64_t scopeUp,
                              std::string_view file) const {
    const Node* scope = &node;
    // Serves both single faults during reading and the exception that ends it, hence the cast to
    // learn whether a field path is known. With one, the message is joined to the type name by a
    // dot.
    const auto report = [&](const std::exception& error) {
        const auto* inField = dynamic_cast<const SerializationException*>(&error);
        m_Linker.Report(
            file, fmt::format("{}{}: {}{}{}", PackedAsset::NameOf(file), PathOf(node, scope), component.TypeName(),
                              inField && !inField->Path().empty() ? "." : ": ", error.what()));
    };
    try {
        // Stops at the topmost node when the number is too large; zero or less leaves the object
        // itself as the scope.
        for (int64_t up = scopeUp; up > 0 && scope->Parent; --up) scope = scope->Parent;
        ReadOptions options = ReadOptions::Authored();
        options.Resolve = [&](const Json& name, const Type& wanted) {
            return Resolve(name.AsString(), wanted, node, *scope);
        };
        options.Report = report;
        ReadJson(fields, Value::Of(component), options);
    } catch (const std::exception& error) {
        report(error);
    }
}

// Without a scope this gives the full path, such as "Menu/Panel/Icon". With Menu as the scope it
// gives "/Panel/Icon", ready to follow a file name, and nothing for Menu itself.
std::string ObjectBuilder::PathOf(const Node& node, const Node* scope) {
    if (&node == scope) return "";
    return node.Parent ? fmt::format("{}/{}", PathOf(*node.Parent, scope), node.Key) : node.Key;
}

Ref<Object> ObjectBuilder::Resolve(const std::string& text, const Type& wanted, const Node& self,
                                   const Node& scope) const {
    if (text.starts_with('@') || wanted.IsA<Asset>()) return LinkAsset(m_Linker, text, wanted);

    // Without a colon both cuts fall at the end of the text, which leaves the selector empty.
    // "Panel/Icon:Image:1" splits into "Panel/Icon" and "Image:1", and ":Image" has an empty path,
    // which means the object itself.
    const size_t colon = std::min(text.find(':'), text.size());
    const Node& target = FindObject(text.substr(0, colon), self, scope);
    const std::string selector = text.substr(std::min(colon + 1, text.size()));
    // The root of a scene can be reached by a path but has no object, so it ends in the error
    // below.
    Ref<Object> part = target.Created ? SelectPart(target.Created, selector, wanted) : nullptr;
    if (!part) throw FormatException(fmt::format("\"{}\" has no {}", text, wanted.Name()));
    return part;
}

// Searches below `self` first, then below each ancestor up to and including `scope`, which must be
// `self` or one of its ancestors. Each search goes level by level, so the shallowest match wins,
// and null means there is none.
const ObjectBuilder::Node* ObjectBuilder::FindNearest(std::string_view key, const Node& self, const Node& scope) {
    for (const Node* from = &self; from != scope.Parent; from = from->Parent) {
        for (std::vector<const Node*> level = from->Children; !level.empty();) {
            std::vector<const Node*> below;
            const Node* found = nullptr;
            for (const Node* node : level) {
                // The exchange yields the match before this one, so the second on the same level
                // throws instead of one being picked silently.
                if (node->Key == key && std::exchange(found, node)) {
                    throw FormatException(fmt::format("\"{}\" names several objects", key));
                }
                below.insert(below.end(), node->Children.begin(), node->Children.end());
            }
            if (found) return found;
            level = std::move(below);
        }
    }
    return nullptr;
}

const ObjectBuilder::Node& ObjectBuilder::FindObject(std::string_view path, const Node& self, const Node& scope) {
    // A leading slash starts at the scope's root and turns off the search for the first step.
    const Node* node = path.starts_with('/') ? &scope : &self;
    bool mayLookAround = !path.starts_with('/');
    for (const std::string& step : Split(path, '/', SplitOptions::RemoveEmpty)) {
        if (step == "..") {
            // A path cannot climb out of the scope, so an included template does not reach the
            // objects around it.
            node = node == &scope ? nullptr : node->Parent;
        } else if (step != "." && mayLookAround) {
            node = FindNearest(step, self, scope);
        } else if (step != ".") {
            // Later steps look at direct children only, and the first with the key is taken.
            const auto child = std::ranges::find(node->Children, step, &Node::Key);
            node = child == node->Children.end() ? nullptr : *child;
        }
        if (!node) throw FormatException(fmt::format("there is no object \"{}\"", path));
        // Any first step ends the search, even a dot: "Icon" is looked for all around, "./Icon"
        // only right below the object.
        mayLookAround = false;
    }
    return *node;
}

} // namespace engine
