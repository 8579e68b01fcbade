#pragma once
// The mouse on the map as a set of small tools. The tool set names the one tool that has
// the pointer: the tool of a drag in progress until its release, otherwise the armed
// tool of highest precedence (the map's armed tools). Each tool handles its own press,
// move, release and double-click by calling the session and its features, keeps its
// own state (a dragged square, a cross, a moved box), and, while it is the active tool,
// paints its marks over the cached map picture. What only a window can do (a browser,
// the clipboard, a busy cursor, its readouts) goes through ToolHost.
#include "session/mapsession.h"

#include <QPainter>
#include <QPoint>
#include <array>
#include <memory>
#include <optional>

namespace oboro {

// The window side of the tools.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    // The web map service at the click (the waiting text, the browser, its failure).
    virtual void openWebMap(QPoint pixel) = 0;
    // Long work under the pointer (a fill, an area measure) shows the wait cursor.
    virtual void busy(bool on) = 0;
    // The path measure's sampling timer follows the path.
    virtual void pathChanged(const PathEvent& e) = 0;
    // Latitude and longitude of the pointer in the panel.
    virtual void pointerReadout(QPoint pixel) = 0;
    // The length of the dragged range square in the panel.
    virtual void rangeLength(float km) = 0;
    // A range drag ends on this square: copy it when the copy box asks for it.
    virtual void rangeReleased(QPoint corner, int side) = 0;
    // A range was applied: the panel's title goes back to the distance.
    virtual void rangeApplied() = 0;
};

class MouseTool {
public:
    MouseTool(MapSession& session, ToolHost& host) : session_(session), host_(host) {}
    virtual ~MouseTool() = default;
    MouseTool(const MouseTool&) = delete;
    MouseTool& operator=(const MouseTool&) = delete;

    // A press inside the legend or the scale bar moves them, unless the tool keeps every
    // press for itself.
    virtual bool keepsEveryPress() const { return false; }
    // A press of this tool starts a drag that keeps the pointer until its release.
    virtual bool dragsFromPress() const { return false; }
    virtual void press(QPoint p) = 0;
    // Without a tool of its own, the pointer shows where it is and the reading under it.
    virtual void move(QPoint p);
    virtual void release(QPoint) {}
    // A double-click arms the centre setting; its press then sets the centre.
    virtual void doubleClick() { session_.armCentre(); }
    // The tool's marks over the cached picture (nothing while it has none).
    virtual void paintOverlay(QPainter&) const {}
    // The tool is no longer armed: its marks and half-done gesture go.
    virtual void reset() {}

protected:
    MapSession& session_;
    ToolHost& host_;
};

// Every tool of the map, and the routing of the map's mouse events to them.
class MouseTools {
public:
    MouseTools(MapSession& session, ToolHost& host);
    ~MouseTools();

    // Left-button events of the map picture (nothing happens before the first map).
    void press(QPoint p);
    void move(QPoint p);
    void release(QPoint p);
    void doubleClick(QPoint p);
    // The marks of the active tool, then the readings list's highlighted name.
    void paintOverlay(QPainter& p) const;

    // The one tool that has the pointer now.
    MouseToolId active() const { return grabbed_ ? *grabbed_ : session_.armedTool(); }

private:
    MouseTool& tool(MouseToolId id) const { return *tools_[static_cast<size_t>(id)]; }
    void pressWith(MouseToolId id, QPoint p);
    // The tools that are no longer armed drop their marks.
    void armingChanged();

    MapSession& session_;
    std::array<std::unique_ptr<MouseTool>, kMouseToolCount> tools_;
    std::optional<MouseToolId> grabbed_; // the tool of the drag in progress
    QMetaObject::Connection arming_;
};

} // namespace oboro
