/*
 * Checks the candidate chooser dialog and the search flow that drives it. TDataCheck is filled
 * through setCandidates or choose with a typed name and a list of SearchCandidate values, and the
 * tests read its labels, radio items and grid cells through the small lookups below. choose blocks
 * while a zero-delay QTimer clicks an item or rejects the dialog, so each call returns the clicked
 * index or nothing. The last test runs chooseSearchPlace over a SearchController whose map store
 * the test fills by hand, and an interceptor collects every message.
 */
#include "common/gui/messagebox.h"
#include "search/gui/searchflow.h"
#include "search/gui/tdatacheck.h"
#include "search/searchcontroller.h"
#include "support/widgets.h"
#include "view/mapcontext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace oboro;

namespace {

// Numbers the candidates from 1, so {"東京都", "広島県"} gives {1, 1000, 2000, "東京都"} and {2, 2000,
// 4000, "広島県"}; only the labels matter to the dialog tests.
std::vector<SearchCandidate> candidates(std::initializer_list<const char*> labels)
{
    std::vector<SearchCandidate> out;
    int i = 0;
    for (const char* l : labels) {
        ++i;
        out.push_back(SearchCandidate{i, 1000 * i, 2000 * i, l});
    }
    return out;
}

// A map whose store the test fills; nothing is drawn.
class StoreOnly : public MapContext {
public:
    using MapContext::MapContext;
    // Exposes the protected store so the test can push city and duplicate-name entries that the
    // controller then searches.
    MapStore& storeToFill() { return store_; }

protected:
    void draw() override {}
};

QGroupBox* radioGroup(const TDataCheck& w)
{
    return test::child<QGroupBox>(&w, "RadioGroup1");
}
QLabel* label(const TDataCheck& w, const char* name)
{
    return test::child<QLabel>(&w, name);
}
// The radio item of the i-th candidate.
QRadioButton* item(const TDataCheck& w, int i)
{
    // Items are numbered from 0, so item(w, 1) is the second candidate.
    return test::child<QRadioButton>(&w, QStringLiteral("Item%1").arg(i));
}

// Position of an item in the radio group's grid.
std::pair<int, int> cellOf(const TDataCheck& w, int i)
{
    // The cast assumes the radio group is laid out by a QGridLayout; the row and column spans are
    // read but not used.
    auto* grid = static_cast<QGridLayout*>(radioGroup(w)->layout());
    int row = -1, col = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(item(w, i)), &row, &col, &rs, &cs);
    return {row, col};
}

} // namespace

TEST(TDataCheckTest, CaptionsAndOneColumnUpToFour)
{
    TDataCheck w;
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("　市区町村の選択"));
    EXPECT_EQ(label(w, "Label3")->text(), QString::fromUtf8("にあります"));
    EXPECT_EQ(radioGroup(w)->title(), QString::fromUtf8("選んでください"));
    EXPECT_TRUE(test::child<QPushButton>(&w, "Button1")->isHidden());
    w.setCandidates("府中市", candidates({"東京都", "広島県"}));
    EXPECT_EQ(label(w, "Label1")->text(), QString::fromUtf8("府中市 は"));
    EXPECT_EQ(label(w, "Label2")->text(), QString::fromUtf8("東京都 広島県 "));
    ASSERT_EQ(w.itemCount(), 2);
    EXPECT_EQ(w.columns(), 1);
    EXPECT_EQ(item(w, 1)->text(), QString::fromUtf8("広島県"));
    // With one column, item i sits in row i of column 0.
    EXPECT_EQ(cellOf(w, 1), std::make_pair(1, 0));
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(item(w, i)->isChecked());
}

TEST(TDataCheckTest, FiveOrMoreInTwoColumnsFilledDownFirst)
{
    TDataCheck w;
    // Five candidates switch to two columns: the first column takes rows 0 to 2 and the fourth
    // item starts column 1, while the summary in Label2 breaks only after the fourth label.
    w.setCandidates("北区", candidates({"札幌市", "さいたま市", "新潟市", "名古屋市", "京都市"}));
    EXPECT_EQ(w.columns(), 2);
    EXPECT_EQ(label(w, "Label2")->text(), QString::fromUtf8("札幌市 さいたま市 新潟市 名古屋市\n京都市 "));
    EXPECT_EQ(cellOf(w, 0), std::make_pair(0, 0));
    EXPECT_EQ(cellOf(w, 2), std::make_pair(2, 0));
    EXPECT_EQ(cellOf(w, 3), std::make_pair(0, 1));
    EXPECT_EQ(cellOf(w, 4), std::make_pair(1, 1));
    // Refilled with fewer: the old items are gone.
    w.setCandidates("府中市", candidates({"東京都", "広島県"}));
    EXPECT_EQ(w.itemCount(), 2);
    EXPECT_EQ(radioGroup(w)->findChildren<QRadioButton*>().size(), 2);
    EXPECT_EQ(w.columns(), 1);
}

TEST(TDataCheckTest, ClickingAnItemChoosesItAtOnce)
{
    TDataCheck w;
    // The zero-delay timer fires only once choose is running its own event loop, so the click
    // lands while the dialog is open.
    QTimer::singleShot(0, &w, [&w] { item(w, 2)->click(); });
    EXPECT_EQ(w.choose("北区", candidates({"大阪市", "堺市", "京都市"})), std::optional<int>(2));
    EXPECT_FALSE(w.isVisible());
    // The clicked item is unchecked again after closing, so the next choose starts with no item
    // checked.
    EXPECT_FALSE(item(w, 2)->isChecked());

    // Closed without a choice: nothing chosen.
    QTimer::singleShot(0, &w, [&w] { w.reject(); });
    EXPECT_EQ(w.choose("北区", candidates({"大阪市", "堺市"})), std::nullopt);
}

TEST(SearchFlowTest, MessagesGoToBoxesAndLeaveNothingChosen)
{
    std::vector<Message> shown;
    // Records every message and returns true for each one.
    setMessageInterceptor([&](const Message& m) {
        shown.push_back(m);
        return true;
    });
    CollectingSink sink;
    StoreOnly map(sink);
    SearchController search(map);
    TDataCheck chooser;
    MapStore& store = map.storeToFill();
    QString edName = QString::fromUtf8("市区町村名");
    // The placeholder text counts as an empty name: it gives the one message this test expects,
    // and the edit text stays unchanged.
    EXPECT_FALSE(chooseSearchPlace(nullptr, search, chooser, &edName));
    EXPECT_EQ(edName, QString::fromUtf8("市区町村名"));

    // A designated city answers from the list alone.
    store.designatedCities.push_back(DesignatedCityEntry{"横浜市", 176300, 170500, 13, 0});
    edName = QString::fromUtf8("横浜市");
    const auto hit = chooseSearchPlace(nullptr, search, chooser, &edName);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->chosen.area, 13);

    // Listed wards ask; the chosen one comes back.
    store.duplicateNames.push_back(DuplicateNameEntry{26, "北区", "大阪市", 1, 2, '\0'});
    store.duplicateNames.push_back(DuplicateNameEntry{26, "北区", "堺市", 3, 4, '\0'});
    edName = QString::fromUtf8("北区");
    // The store holds no map records, so the two list entries are the only candidates; clicking
    // item 1 picks 堺市 and its list position 3, 4.
    QTimer::singleShot(0, &chooser, [&chooser] { item(chooser, 1)->click(); });
    const auto ward = chooseSearchPlace(nullptr, search, chooser, &edName);
    ASSERT_TRUE(ward);
    EXPECT_EQ(ward->chosen, (SearchCandidate{26, 3, 4, "堺市"}));
    // The interceptor is removed before the count is asserted, so a failing ASSERT cannot leave it
    // installed for later tests.
    setMessageInterceptor(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "検索データエラー");
}
