#include "media/field.h"

#include <climits>
#include <cmath>
#include <string>

#include "combat/effects.h"
#include "media/tagged_file.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace mf {

namespace {

const char kFieldDir[] = "data\\gameDetail\\field\\";

void ResetLayer(Game& g, FieldLayer& layer) {
    FreePlainImage(g, layer.image);
    layer = FieldLayer{};
}

void StepLayer(FieldLayer& layer) {
    if (!layer.used) return;
    layer.phase = layer.phase + layer.phaseSpeed;
    if (layer.phase > kHalfTurn) layer.phase = layer.phase - kHalfTurn;
    layer.phase = WrapAngle(layer.phase);
}

void DrawLayer(Game& g, const FieldLayer& layer) {
    if (!layer.used) return;
    g.blend.mode = layer.blendMode;
    const int alpha = TruncToInt(std::fabs(std::cos(layer.phase)) * 255.0f);
    if (alpha <= 0) return;
    SetBlend(g, layer.blendMode, alpha);
    g.platform.DrawImage(0, 0, layer.image.handle, true);
}

}  // namespace

void LoadFieldLayers(Game& g, const char* name, FieldBackground& field) {
    char dustName[96] = {};
    bool haveDust = false;
    {
        DataFile file(g.platform, g.line, std::string(kFieldDir) + name + ".txt");
        if (!file.ok()) return;
        while (file.FindTag("#LAYER_DATA")) {
            const int group = file.ReadInt();
            const int slot = file.ReadInt();
            char imageName[96];
            file.ReadName(imageName);
            const int blend = file.ReadInt();
            const float speed = file.ReadFloat();
            const float phase = file.ReadFloat();
            if (slot < 0 || slot >= kFieldLayers) continue;  // no such layer: the block is ignored
            FieldLayer& layer = group == 0 ? field.back[slot] : field.front[slot];
            FreePlainImage(g, layer.image);  // a later block for the slot replaces the earlier
            LoadPlainImage(g, layer.image, imageName);
            layer.blendMode = blend;
            layer.phaseSpeed = speed;
            layer.phase = phase;
            layer.used = 1;
        }
        if (file.FindTagFromStart("#EFFECTDUST_DATA")) {
            file.ReadName(dustName);
            haveDust = true;
        }
        if (file.FindTagFromStart("#TOP_FLASH_DATA")) {
            field.flashStep = file.ReadInt();
            const int r = file.ReadInt();
            const int gr = file.ReadInt();
            const int b = file.ReadInt();
            field.flashColour = g.platform.MakeColor(r, gr, b);
            field.flashBlend = file.ReadInt();
        }
    }
    if (haveDust) LoadDustSettings(g, dustName);
}

int LoadWallGrid(Game& g, const char* name) {
    DataFile file(g.platform, g.line, std::string(kFieldDir) + name + ".matData");
    if (!file.ok()) return -1;
    bool anyLine = false;
    for (int row = 0; row < kWallRows; ++row) {
        // Past the end the buffer keeps the last line, which then fills the remaining rows.
        if (file.ReadLine() >= 0) anyLine = true;
        if (!anyLine) break;
        const std::string copy = file.line().text;
        int column = 0;
        std::string piece;
        auto store = [&]() {
            if (!piece.empty() && column < kWallColumns) {
                g.walls.cells[row][column] = ParseIntText(piece.c_str());
                ++column;
            }
            piece.clear();
        };
        for (char c : copy) {
            if (c == ',') {
                store();
            } else {
                piece.push_back(c);
            }
        }
        store();
    }
    return 0;
}

void ResetFieldBackground(Game& g, FieldBackground& field) {
    for (FieldLayer& layer : field.back) ResetLayer(g, layer);
    for (FieldLayer& layer : field.front) ResetLayer(g, layer);
    field.flashLevel = 0;
    field.flashStep = 1;
    field.flashColour = 0xFFFFFF;
    field.flashBlend = 2;
}

void ClearWallGrid(Game& g) { g.walls = WallGrid{}; }

void UpdateFieldBackground(FieldBackground& field) {
    for (int i = 0; i < kFieldLayers; ++i) {
        StepLayer(field.back[i]);
        StepLayer(field.front[i]);
    }
    if (field.flashLevel > 0) {
        const long long next = static_cast<long long>(field.flashLevel) - field.flashStep;
        field.flashLevel = next > INT_MAX ? INT_MAX : static_cast<int>(next);
    }
}

void DrawFieldBackLayers(Game& g, const FieldBackground& field) {
    for (const FieldLayer& layer : field.back) DrawLayer(g, layer);
}

void DrawFieldFrontLayers(Game& g, const FieldBackground& field) {
    for (const FieldLayer& layer : field.front) DrawLayer(g, layer);
    if (field.flashLevel > 0) {
        if (field.flashBlend == 1)
            g.blend.mode = kBlendAlpha;
        else if (field.flashBlend == 2)
            g.blend.mode = kBlendAdd;
        SetBlend(g, g.blend.mode, field.flashLevel);
        g.platform.DrawRect(0, 0, kScreenWidth, kScreenHeight, field.flashColour, true);
    }
}

}  // namespace mf
