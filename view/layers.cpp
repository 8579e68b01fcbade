/*
 * Fills the drawing hooks of the name and decoration layers with lambdas that take the render
 * context and hand its parts to the drawing functions. Layers that need the name options or the
 * decoration state capture a pointer to them, so they read whatever those objects hold at each
 * drawing. Layers without state capture nothing.
 */
#include "view/layers.h"

namespace oboro {

void installNameAndDecorationLayers(RenderHooks& hooks, const NameOptions& names, DecorationState& decorations)
{
    // Pointers, not copies, are captured, so a change to the options or the decorations after
    // installing shows at the next drawing.
    const NameOptions* opt = &names;
    DecorationState* st = &decorations;
    hooks.townNames = [](const RenderContext& c) {
        DrawMunicipalityNames(c.canvas, c.store, c.view, c.display, c.switches);
    };
    hooks.duplicateNames = [opt](const RenderContext& c) {
        DrawDuplicateListNames(c.canvas, c.store, c.view, c.display, c.switches, *opt);
    };
    hooks.cityNames = [opt](const RenderContext& c) {
        DrawDesignatedCityNames(c.canvas, c.store, c.view, c.display, c.switches, *opt);
    };
    // The credit texts are handed back as a one-element list rather than drawn here.
    hooks.textsAhead = [st](const RenderContext& c) { return std::vector<TextsAhead>{CreditTexts(c, *st)}; };
    hooks.graticule = [st](const RenderContext& c) { DrawGraticule(c, *st); };
    hooks.mesh = [st](const RenderContext& c) { DrawMapMesh(c, *st); };
    hooks.prefNameCorner = [](const RenderContext& c) { DrawCornerPrefName(c); };
    hooks.centreMark = [](const RenderContext& c) { DrawCentreCross(c); };
    hooks.approvalNotice = [st](const RenderContext& c) { DrawApprovalNotice(c, *st); };
    hooks.railCredit = [st](const RenderContext& c) { DrawRailCredit(c, *st); };
    hooks.meshNames = [](const RenderContext& c) { DrawMeshNames(c, 1); };
    // The two mesh name layers differ only in the level 1 or 2 passed to DrawMeshNames.
    hooks.meshNames2 = [](const RenderContext& c) { DrawMeshNames(c, 2); };
    hooks.scaleBar = [st](const RenderContext& c) { return DrawScaleBar(c, *st); };
    hooks.frame = [](const RenderContext& c) { DrawFrame(c); };
}

} // namespace oboro
