/*
 * Finds the model sources of the tree, reads each one as text or glTF, and turns it into assets
 * that refer to each other by name. PackModels drives this and hands a model to ModelAssets only
 * when Problems finds nothing. ModelAssets then adds the mesh, skeleton, clips, a material if the
 * model names none, and a template that ties them together. A fault goes to the context as an
 * error on its source, and the loop moves on to the next one.
 */
#include <fmt/format.h>

#include <functional>
#include <memory>

#include "apps/content/models/model.h"
#include "apps/content/pack/pack_context.h"
#include "apps/content/pack/source_tree.h"
#include "engine/assets/packed_asset.h"
#include "engine/base/exception.h"
#include "engine/reflect/serializer.h"

using namespace engine;

namespace models {
namespace {

Json Numbers(Vector3 v) {
    return Json::Array({v.x, v.y, v.z});
}

/// A bone and the bones below it, as children in the template.
Json BoneObject(const Model& model, int index) {
    const BoneTransform& rest = model.Bones[static_cast<size_t>(index)].Rest;
    Json object = Json::Object({{"position", Numbers(rest.Position)},
                                {"rotation", Numbers(EulerAngles(rest.Rotation))},
                                {"scale", Numbers(rest.Scale)}});
    // Children are found by going through the whole list, and the recursion ends because it
    // follows parents down a tree. A leg below a hip becomes the key "/leg" inside the object of
    // "/hip". Problems has refused repeated names, which would overwrite each other here.
    for (size_t i = 0; i < model.Bones.size(); ++i)
        if (model.Bones[i].Parent == index)
            object.Set("/" + model.Bones[i].Name, BoneObject(model, static_cast<int>(i)));
    return object;
}

class ModelAssets {
public:
    // Members are set in the order of their declarations, not of this list. The reference is
    // therefore bound before the pointer is moved from, and m_Delivery has its value before
    // BundleOf gets it.
    ModelAssets(packer::PackContext& context, const std::string& path, std::shared_ptr<const Model> model)
        : m_Context(context),
          m_Path(path),
          m_Model(*model),
          m_Shared(std::move(model)),
          m_Name(PackedAsset::NameOf(path)),
          m_Folder(path.substr(0, path.rfind('/') + 1)),
          m_Bundle(context.BundleOf(path, m_Delivery)) {}

    // The mesh, skeleton and clips are written out only when they are first packed: a build packs them all, but a
    // test that loads a few assets of the tree seldom needs a model. The mesh is packed at once, since that checks it.
    void Add() {
        // This runs before the first asset is added, so a mesh that Pack refuses leaves no
        // half-added model in the context.
        const auto mesh = std::make_shared<const Mesh::Packed>(Mesh::Pack(m_Model.Vertices, m_Model.SubMeshes));
        AddLater(m_Name + "_Mesh", "Mesh", [mesh] { return Json::Object({{"geometry", ToJson(*mesh)}}); });
        // The functions below may run after this object is gone, so they hold the model through a
        // shared pointer of their own and must not capture this.
        const std::shared_ptr<const Model> model = m_Shared;
        AddLater(m_Name + "_Skeleton", "Skeleton", [model] { return Json::Object({{"bones", ToJson(model->Bones)}}); });
        // Unless it names one, a model is lit, opaque and coloured by its vertices.
        if (m_Model.Material.empty())
            Add(m_Name + "_Material", "Material", Json::Object({{"Shader", "VertexLit"}, {"Blend", "Opaque"}}));
        for (size_t i = 0; i < m_Model.Clips.size(); ++i) {
            AddLater(fmt::format("{}_{}", m_Name, m_Model.Clips[i].Name), "AnimationClip", [model, i] {
                const ModelClip& clip = model->Clips[i];
                return Json::Object({{"length", clip.Length}, {"loop", clip.Loop}, {"bones", ToJson(clip.Tracks)}});
            });
        }
        m_Context.AddAsset({.Path = m_Folder + m_Name + ".template",
                            .Bundle = m_Bundle,
                            .DeliveredBy = m_Delivery,
                            .Fields = Template(),
                            .IsTemplate = true});
    }

private:
    // For fields that are ready now; AddLater takes a function that makes them instead.
    void Add(const std::string& name, std::string type, Json fields) {
        m_Context.AddAsset({.Path = m_Folder + name + ".asset",
                            .Bundle = m_Bundle,
                            .DeliveredBy = m_Delivery,
                            .TypeName = std::move(type),
                            .Fields = std::move(fields)});
    }

    void AddLater(const std::string& name, std::string type, std::function<Json()> makeFields) {
        m_Context.AddAsset({.Path = m_Folder + name + ".asset",
                            .Bundle = m_Bundle,
                            .DeliveredBy = m_Delivery,
                            .TypeName = std::move(type),
                            .MakeFields = std::move(makeFields)});
    }

    Json Template() const {
        const std::string skeleton = m_Name + "_Skeleton";
        Json animator = Json::Object({{"skeleton", skeleton}});
        if (!m_Model.Controller.empty()) animator.Set("controller", m_Model.Controller);
        // The condition must match the one in Add, which creates the default material only for a
        // model that names none.
        const std::string material = m_Model.Material.empty() ? m_Name + "_Material" : m_Model.Material;
        Json body = Json::Object({{"SkinnedMeshRenderer", Json::Object({{"Mesh", m_Name + "_Mesh"},
                                                                        {"skeleton", skeleton},
                                                                        {"Materials", Json::Array({material})}})}});
        Json root = Json::Object({{"Animator", std::move(animator)}, {"/Body", std::move(body)}});
        for (size_t i = 0; i < m_Model.Bones.size(); ++i)
            if (m_Model.Bones[i].Parent < 0)
                root.Set("/" + m_Model.Bones[i].Name, BoneObject(m_Model, static_cast<int>(i)));
        return root;
    }

    packer::PackContext& m_Context;
    std::string m_Path;
    // Refers to the object that m_Shared keeps alive.
    const Model& m_Model;
    std::shared_ptr<const Model> m_Shared;
    std::string m_Name;
    // Keeps its trailing slash: "props/crate.model" gives "props/". Without a slash, rfind gives
    // npos, adding 1 wraps it to 0, and the folder is empty.
    std::string m_Folder;
    packer::Delivery m_Delivery = packer::Delivery::Content;
    std::string m_Bundle;
};

} // namespace

bool IsModelSource(std::string_view path) {
    return path.ends_with(".model") || path.ends_with(".gltf") || path.ends_with(".glb");
}

void PackModels(packer::PackContext& context) {
    for (const std::string& path : packer::ListSourceFiles(context.SourceFolder())) {
        if (!IsModelSource(path)) continue;
        try {
            const auto model =
                std::make_shared<const Model>(path.ends_with(".model") ? ReadModelText(context.ParseSource(path))
                                                                       : ImportGltf(context.SourceFolder() / path));
            const std::vector<std::string> problems = Problems(*model);
            // All problems are reported, not just the first, so that one run shows what has to be
            // mended.
            for (const std::string& problem : problems) context.Error(path, problem);
            if (problems.empty()) ModelAssets(context, path, model).Add();
        } catch (const Exception& exception) {
            context.Error(path, exception.what());
        }
    }
}

} // namespace models
