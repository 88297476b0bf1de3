/*
 * Stands between Dear ImGui and the engine's input and drawing. BeginFrame hands ImGui the screen
 * size, the time and the input and opens its frame; EndFrame renders it and refills a DrawList
 * with the result. OnFinishing then adds that list as an overlay to the draw queue that is
 * finishing. The scale kept by BeginFrame serves both the pointer on its way in and the picture on
 * its way out.
 */
#include "engine/gui/gui_backend.h"

#include <algorithm>
#include <bit>
#include <filesystem>

#include <imgui.h>

#include "engine/base/log.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/texture.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

// ImGui's KeyMap points to an engine key's number, so FeedInput must file the key's state under
// that same number.
constexpr std::pair<ImGuiKey, Key> EditingKeys[] = {
    {ImGuiKey_Enter, Key::Enter},   {ImGuiKey_Tab, Key::Tab},        {ImGuiKey_Backspace, Key::Backspace},
    {ImGuiKey_Delete, Key::Delete}, {ImGuiKey_LeftArrow, Key::Left}, {ImGuiKey_RightArrow, Key::Right},
    {ImGuiKey_UpArrow, Key::Up},    {ImGuiKey_DownArrow, Key::Down}, {ImGuiKey_Home, Key::Home},
    {ImGuiKey_End, Key::End}};

void Convert(const ImDrawList& source, const Ref<Texture>& font, DrawList& list) {
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    for (const ImDrawCmd& command : source.CmdBuffer) {
        // The minmax below needs at least one index.
        if (command.ElemCount == 0) continue;
        const std::span used(source.IdxBuffer.Data + command.IdxOffset, command.ElemCount);
        const auto [first, last] = std::ranges::minmax(used);
        indices.clear();
        // Rebases the indices on the lowest one, so 100, 101, 102 become 0, 1, 2 and only vertices
        // 100 to 102 are copied.
        for (const ImDrawIdx index : used) indices.push_back(static_cast<uint32_t>(index - first));
        vertices.clear();
        for (const ImDrawVert& vertex :
             std::span(source.VtxBuffer.Data + command.VtxOffset + first, last - first + 1u)) {
            // ImGui counts v from the top and the engine from the bottom, so it is flipped. The
            // colour's four bytes are taken as they stand.
            vertices.push_back({{vertex.pos.x, vertex.pos.y, 0.0f},
                                {vertex.uv.x, 1.0f - vertex.uv.y},
                                std::bit_cast<Color32>(vertex.col)});
        }
        const ImVec4& clip = command.ClipRect;
        list.Add({.Clip = Rect::FromMinMax({clip.x, clip.y}, {clip.z, clip.w})}, font, vertices, indices);
    }
}

} // namespace

GuiBackend::GuiBackend() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    for (const auto& [theirs, ours] : EditingKeys) io.KeyMap[theirs] = static_cast<int>(ours);

    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = {0, 0};
    style.WindowBorderSize = 0;
    style.ItemSpacing = {4, 4};
    style.FrameRounding = 2;
    LoadFont();
    DrawQueue::Finishing() += Bind(this, &GuiBackend::OnFinishing);
}

void GuiBackend::BeginFrame(float scale) {
    m_Scale = scale;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {Screen::Size().x / scale, Screen::Size().y / scale};
    // ImGui refuses a frame of no length.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 0.0001f);
    FeedInput();
    ImGui::NewFrame();
}

void GuiBackend::EndFrame() {
    ImGui::Render();
    const ImDrawData& data = *ImGui::GetDrawData();
    m_List.Clear();
    for (int i = 0; i < data.CmdListsCount; ++i) Convert(*data.CmdLists[i], m_Font, m_List);
}

namespace {

/// The built-in font is Latin only; the development screens also use arrows and geometric shapes as markers.
void MergeSymbols(ImFontAtlas& atlas, ImFontConfig config) {
    // Pairs of first and last, ended by 0. They are static because ImGui keeps the pointer and
    // reads it when the atlas is built.
    static constexpr ImWchar Ranges[] = {0x2190, 0x21FF, 0x25A0, 0x25FF, 0};
    const std::filesystem::path file = "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf";
    if (!std::filesystem::exists(file)) return Log::Warning("The GUI has no symbols: " + file.string() + " is missing");
    // Merging adds to the font before it in the atlas, so AddFontDefault has to come first.
    config.MergeMode = true;
    atlas.AddFontFromFileTTF(file.c_str(), config.SizePixels, &config, Ranges);
}

} // namespace

void GuiBackend::LoadFont() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ImFontConfig config;
    config.SizePixels = FontPixels;
    config.OversampleH = 1;
    // Keeps neighbouring glyphs from bleeding in when smoothed text is drawn at another size.
    atlas.TexGlyphPadding = 4;
    atlas.AddFontDefault(&config);
    MergeSymbols(atlas, config);

    unsigned char* coverage = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
    Bitmap pixels(width, height, Color::White);
    for (Color32& pixel : pixels.Pixels()) pixel.a = *coverage++;
    m_Font = New<Texture>(std::move(pixels));
}

void GuiBackend::FeedInput() const {
    ImGuiIO& io = ImGui::GetIO();
    const Vector2 pointer = Input::PointerPosition();
    // On a screen 1080 high at a scale of 2, a pointer at y 1060 lands at (1080 - 1060) / 2 = 10
    // from the top.
    io.MousePos = {pointer.x / m_Scale, (Screen::Size().y - pointer.y) / m_Scale};
    io.MouseDown[ImGuiMouseButton_Left] = Input::IsPointerHeld();
    for (const auto& [theirs, ours] : EditingKeys) io.KeysDown[static_cast<int>(ours)] = Input::IsKeyHeld(ours);
    io.AddInputCharactersUTF8(Input::TypedText().c_str());
}

void GuiBackend::OnFinishing(DrawQueue& queue) {
    // The negative scale undoes ImGui's downward y: on a screen 1080 high at a scale of 2, 10 from
    // the top goes to 1080 - 20 = 1060.
    queue.AddOverlay(m_List, TRS({0.0f, Screen::Size().y, 0.0f}, Quaternion(), {m_Scale, -m_Scale, 1.0f}));
}

} // namespace engine
