#pragma once
// The open map as every feature sees it: the map data, the view, the look and the
// switches to read, the one set of switch rules to change them through, the tools to arm,
// the message sink, and a drawing to ask for. The session owns it (it is the session's
// base) and keeps the state; features read it through const views and change it only
// through these operations. Each kind of change is announced on its own signal, so a
// window shows what it depends on.
#include "common/canvas.h"
#include "common/messages.h"
#include "mapdata/store.h"
#include "view/decorations.h"
#include "view/display.h"
#include "view/names.h"
#include "view/projection.h"
#include "view/render.h"
#include "view/switches.h"
#include "view/tools.h"

#include <QObject>
#include <initializer_list>
#include <utility>
#include <vector>

namespace oboro {

class MapContext : public QObject {
    Q_OBJECT
public:
    explicit MapContext(MessageSink& messages, QObject* parent = nullptr);
    ~MapContext() override;

    // ---- what the features read
    const MapStore& store() const { return store_; }
    const ViewState& view() const { return view_; }
    const DisplayState& display() const { return display_; }
    const MainSwitches& switches() const { return switches_; }
    const DecorationState& decorations() const { return decorations_; }
    const NameOptions& nameOptions() const { return nameOptions_; }
    // The cached map picture (the overlays of the tools are not in it).
    const Canvas& picture() const { return canvas_; }
    const RenderState& renderState() const { return renderState_; }
    const DrawResult& lastDraw() const { return lastDraw_; }
    // A map has been drawn since the last selection.
    bool mapShown() const { return mapShown_; }
    // Painting runs: the view and the borders are locked.
    bool painting() const { return painting_; }
    bool duplicateNamesUsable() const { return duplicateNamesUsable_; }
    MessageSink& messages() const { return messages_; }

    // ---- the switches, all through the one set of rules (view/switches.h)
    bool isOn(Switch s) const { return switchValue(switches_, s); }
    // Whether the control of a switch can be used now (rules, the map, the painting lock).
    bool switchUsable(Switch s) const;
    // Sets a switch with what follows from it, then draws once. While painting, the
    // switches it locks do not change.
    void setSwitch(Switch s, bool on);
    // Sets several in this order, each with what follows from it, and draws once.
    void setSwitches(const std::vector<std::pair<Switch, bool>>& values);

    // ---- the look
    // 背景色白: white background; the user's colour is kept for when it goes off.
    void setWhiteBackground(bool on);
    // One item of the look (a drawing switch, a colour, a width or size) as the settings
    // window sets it; the next drawing shows it (no drawing now).
    void setDisplayFlag(bool DisplayState::*item, bool on);
    void setDisplayColor(Color DisplayState::*item, Color c);
    void setDisplayValue(int DisplayState::*item, int value);
    // The whole look at once (標準, the configuration file).
    void setDisplay(const DisplayState& d);

    // ---- the mouse tools
    bool toolArmed(MouseToolId t) const { return tools_.armed(t); }
    // The armed tool that the next press goes to (Navigate without one).
    MouseToolId armedTool() const { return tools_.top(); }
    void armTool(MouseToolId t, bool on = true);
    void disarmTool(MouseToolId t) { armTool(t, false); }

    // ---- the names of the map data, as the name editors change them
    // The three name tables by their map file tag: 'A' common, 'X' old, 'B' new.
    const NameTable& nameTable(char tag) const;
    // One entry of a table to another place.
    void moveName(char tag, int index, int32_t x, int32_t y);
    // Every entry of the three tables with this place and name (the others keep their
    // order and marks); the number removed.
    int removeNames(int32_t x, int32_t y, const std::string& name);
    // A new entry at the end of its table (mark 's'); false when the table is full.
    bool addName(char tag, int32_t x, int32_t y, const std::string& name);
    // A record of the designated-city or the duplicate-name list to another place.
    void moveDesignatedCity(int index, int32_t x, int32_t y);
    void moveDuplicateName(int index, int32_t x, int32_t y);

    // ---- drawing
    // Draws the cached picture from the state (nothing while drawing is off).
    void redraw();
    // Sets several things with drawing off, then draws once.
    template <class F> void batch(F&& f)
    {
        const bool was = switches_.drawingEnabled;
        switches_.drawingEnabled = false;
        f();
        switches_.drawingEnabled = was;
        redraw();
    }
    // Painting locks the view and the borders while it runs (the paint tool's own).
    void lockForPainting(bool on) { painting_ = on; }
    // Something was drawn over the cached picture (a fill, a stamp): the views show it.
    void pictureDrawnOver() { emit pictureChanged(); }
    // The cached picture, for what is drawn over it between drawings (a fill, a stamp).
    Canvas& pictureToDrawOver() { return canvas_; }

signals:
    // A switch changed by the rules (inside the change, before its drawing): features
    // that follow a switch act here.
    void switchChanged(oboro::Switch s, bool on);
    // After a change of switches, of the look, of the view, of the map shown (a new
    // selection or a search), of the armed tools.
    void switchesChanged();
    void displayChanged();
    void viewChanged();
    void mapChanged();
    void toolsChanged();
    // A drawing of the cached picture starts: what belongs to the picture it replaces
    // (a rubber band, a path being measured) goes.
    void aboutToDraw();
    // A drawing has finished.
    void drawn(const oboro::DrawResult& result);
    // The cached picture changed without a drawing.
    void pictureChanged();
    // A name of the map data was moved, removed or added (no drawing of its own).
    void namesChanged();

protected:
    // The session's drawing of the cached picture from every layer.
    virtual void draw() = 0;
    // Sets a switch by its rules, announcing each switch that changes.
    void applyRules(Switch s, bool on);
    // The display settings' 都道府県名 carried to the main window's switch of the same name.
    void syncPrefNamesSwitch();
    // A switch the rules do not handle inside a drawing (北海道支庁界 reloads the map).
    virtual bool switchOutsideRules(Switch, bool) { return false; }

    MessageSink& messages_;
    MapStore store_;
    Canvas canvas_;
    ViewState view_;
    DisplayState display_;
    MainSwitches switches_;
    DecorationState decorations_;
    NameOptions nameOptions_;
    RenderState renderState_;
    RenderHooks hooks_;
    DrawResult lastDraw_;
    ToolArming tools_;
    bool mapShown_ = false;
    bool painting_ = false;
    bool duplicateNamesUsable_ = false;
};

} // namespace oboro
