// What the session's operations announce: each kind of change on its own signal, so a
// window that shows the view, the map, the tools or the switches hears exactly that.
#include "session/mapsession.h"

#include "support/sessionfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace oboro {
namespace {

struct AnnouncementCase {
    const char* operation;
    std::function<void(MapSession&)> run;
    std::set<std::string> announced;
};

TEST(SessionAnnouncements, EachOperationAnnouncesWhatItChanged)
{
    const AnnouncementCase cases[] = {
        {"magnification", [](MapSession& s) { s.setMagnification(3); }, {"view"}},
        {"move", [](MapSession& s) { s.move(MoveDirection::Right); }, {"view"}},
        {"datum", [](MapSession& s) { s.setWgs(!s.view().wgs); }, {"view"}},
        {"move factor", [](MapSession& s) { s.setMoveFactor(2.0f); }, {"view"}},
        // Arming the range also forgets the range applied before: the view changes too.
        {"range armed", [](MapSession& s) { s.armRange(); }, {"tools", "view"}},
        {"centre armed", [](MapSession& s) { s.armCentre(); }, {"tools"}},
        {"standard range", [](MapSession& s) { s.standardRange(); }, {"tools", "switches", "view"}},
        {"switch", [](MapSession& s) { s.setSwitch(Switch::TownNames, !s.isOn(Switch::TownNames)); }, {"switches"}},
        {"new selection", [](MapSession& s) { s.prepareNewSelection(); }, {"tools", "switches", "view", "map"}},
        {"areas selected", [](MapSession& s) { s.selectAreas({13}, false); }, {"tools", "switches", "view", "map"}},
    };
    for (const AnnouncementCase& c : cases) {
        SCOPED_TRACE(c.operation);
        CollectingSink sink;
        MapSession session{sink};
        ASSERT_TRUE(test::openMap(session, sink, {13}));
        std::set<std::string> heard;
        const std::pair<void (MapContext::*)(), const char*> kinds[] = {
            {&MapContext::viewChanged, "view"},
            {&MapContext::mapChanged, "map"},
            {&MapContext::toolsChanged, "tools"},
            {&MapContext::switchesChanged, "switches"}};
        for (auto [signal, name] : kinds)
            QObject::connect(&session, signal, &session, [&heard, name = name] { heard.insert(name); });
        c.run(session);
        EXPECT_EQ(heard, c.announced);
    }
}

} // namespace
} // namespace oboro
