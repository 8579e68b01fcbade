// The box the data builder reckons for a name holds the name as the map font writes it.
#include "common/canvas.h"
#include "common/nametextbox.h"

#include <gtest/gtest.h>

using namespace oboro;

namespace {

TEST(NameTextBox, HoldsTheNameAsTheMapFontWritesIt)
{
    Canvas::installFontSubstitutions();
    for (int size : {6, 8, 12, 24})
        for (const char* name : {"海老名市", "真鶴町", "龍ヶ崎市", "つくばみらい市", "ニセコ町", "一"}) {
            Canvas c(10, 10, kWhite);
            c.setFont(size, kBlack);
            const QSize box = nameTextBox(name, size);
            EXPECT_LE(c.textWidth(name), box.width()) << name << " at " << size;
            EXPECT_LE(c.textHeight(name), box.height()) << name << " at " << size;
            EXPECT_GE(c.textWidth(name), box.width() * 3 / 4) << name << " at " << size << ": the box is far too wide";
        }
}

} // namespace
