/*
 * Loads, animates and draws the field's background: five layers behind the action, five in front,
 * and a full-screen flash. LoadFieldLayers fills the layers and flash settings from a tagged field
 * file. Each frame, UpdateFieldBackground advances every used layer's phase and lowers the flash.
 * DrawFieldBackLayers and DrawFieldFrontLayers then draw the layers with an opacity taken from the
 * cosine of the phase, and the front pass finishes with the flash rectangle. ResetFieldBackground
 * frees the images and restores the defaults.
 */
#include "media/field.h"

#include <climits>
#include <cmath>
#include <string>

#include "media/media.h"
#include "media/tagged_file.h"
#include "platform/data_files.h"
#include "platform/renderer.h"

namespace mf {

namespace {

const char kFieldDir[] = "data\\gameDetail\\field\\";

void ResetLayer(Media& m, FieldLayer& layer) {
    FreePlainImage(m, layer.image);
    layer = FieldLayer{};
}

// Only used layers move; the phase is taken back by kHalfTurn once past it and then passed through
// WrapAngle.
void StepLayer(FieldLayer& layer) {
    if (!layer.used) return;
    layer.phase = layer.phase + layer.phaseSpeed;
    if (layer.phase > kHalfTurn) layer.phase = layer.phase - kHalfTurn;
    layer.phase = WrapAngle(layer.phase);
}

// Opacity follows the phase: phase 0 gives |cos| 1 and alpha 255, and a phase near a quarter turn
// gives alpha 0, so the layer is skipped.
void DrawLayer(Media& m, const FieldLayer& layer) {
    if (!layer.used) return;
    // The mode is stored before the alpha test, so even a skipped layer leaves its blend mode in
    // m.blend for whatever draws next.
    m.blend.mode = layer.blendMode;
    const int alpha = TruncToInt(std::fabs(std::cos(layer.phase)) * 255.0f);
    if (alpha <= 0) return;
    SetBlend(m, layer.blendMode, alpha);
    m.renderer.DrawImage(0, 0, layer.image.handle, true);
}

}  // namespace

bool LoadFieldLayers(Media& m, const char* name, FieldBackground& field, char (&dustName)[96]) {
    dustName[0] = '\0';
    bool haveDust = false;
    {
        DataFile file(m.files, m.line, std::string(kFieldDir) + name + ".txt");
        if (!file.ok()) return false;
        // Every #LAYER_DATA block is read in file order, and a later block for the same group and
        // slot replaces the earlier one.
        while (file.FindTag("#LAYER_DATA")) {
            const int group = file.ReadInt();
            const int slot = file.ReadInt();
            char imageName[96];
            file.ReadName(imageName);
            const int blend = file.ReadInt();
            const float speed = file.ReadFloat();
            const float phase = file.ReadFloat();
            // All six values are read before this test, so a rejected block still moves the reader
            // past its fields.
            if (slot < 0 || slot >= kFieldLayers) continue;  // no such layer: the block is ignored
            // Group 0 is the back; any other group number goes to the front.
            FieldLayer& layer = group == 0 ? field.back[slot] : field.front[slot];
            FreePlainImage(m, layer.image);  // a later block for the slot replaces the earlier
            if (LoadPlainImage(m, layer.image, imageName) != -1) {
                m.renderer.DecodeSoon(layer.image.handle);  // the scenery is drawn first
            }
            layer.blendMode = blend;
            layer.phaseSpeed = speed;
            layer.phase = phase;
            layer.used = true;
        }
        // Dust and flash are searched from the start of the file, so their place relative to the
        // layer blocks does not matter.
        if (file.FindTagFromStart("#EFFECTDUST_DATA")) {
            file.ReadName(dustName);
            haveDust = true;
        }
        if (file.FindTagFromStart("#TOP_FLASH_DATA")) {
            field.flashStep = file.ReadInt();
            const int r = file.ReadInt();
            const int gr = file.ReadInt();
            const int b = file.ReadInt();
            field.flashColour = m.renderer.MakeColor(r, gr, b);
            field.flashBlend = file.ReadInt();
        }
    }
    // A missing file returns false just like a file without dust, and leaves the layers and flash
    // settings as they were.
    return haveDust;
}

void ResetFieldBackground(Media& m, FieldBackground& field) {
    for (FieldLayer& layer : field.back) ResetLayer(m, layer);
    for (FieldLayer& layer : field.front) ResetLayer(m, layer);
    field.flashLevel = 0;
    field.flashStep = 1;
    // These values match the FieldBackground initialisers, so a reset field looks like a freshly
    // built one.
    field.flashColour = 0xFFFFFF;
    field.flashBlend = 2;
}

void UpdateFieldBackground(FieldBackground& field) {
    for (int i = 0; i < kFieldLayers; ++i) {
        StepLayer(field.back[i]);
        StepLayer(field.front[i]);
    }
    if (field.flashLevel > 0) {
        // The flash drops by flashStep each frame while positive. Working in long long keeps the
        // subtraction from overflowing, and the result is capped at INT_MAX; with level 10 and
        // step 4 it goes 6, 2, -2 and then stays off.
        const long long next = static_cast<long long>(field.flashLevel) - field.flashStep;
        field.flashLevel = next > INT_MAX ? INT_MAX : static_cast<int>(next);
    }
}

void DrawFieldBackLayers(Media& m, const FieldBackground& field) {
    for (const FieldLayer& layer : field.back) DrawLayer(m, layer);
}

void DrawFieldFrontLayers(Media& m, const FieldBackground& field) {
    for (const FieldLayer& layer : field.front) DrawLayer(m, layer);
    if (field.flashLevel > 0) {
        // Flash blend 1 is alpha and 2 is additive. Any other value keeps the mode the last front
        // layer left in m.blend, and the flash level serves as the blend parameter.
        if (field.flashBlend == 1)
            m.blend.mode = kBlendAlpha;
        else if (field.flashBlend == 2)
            m.blend.mode = kBlendAdd;
        SetBlend(m, m.blend.mode, field.flashLevel);
        m.renderer.DrawRect(0, 0, kScreenWidth, kScreenHeight, field.flashColour, true);
    }
}

}  // namespace mf
