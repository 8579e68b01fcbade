#pragma once
// The boundary data editions of a program folder: the newest data in the map data folder
// itself and the older ones in its year folders ("mapdata\\2000mapdata" …). An edition
// is chosen by reading from its own folder (setMapDataEdition); no folder is copied over
// another, so a crash, a second running program or the name editors never find an
// older edition in place of the newest.
#include <QString>

#include <string>
#include <vector>

namespace oboro {

struct BoundaryEdition {
    int year = 0;
    QString folder; // the year folder inside the map data folder; empty for the newest data
};

// The editions found below programFolder, oldest first and the newest (the map data
// folder itself, its year from its reference date) last. A year folder counts when it
// holds a map file; the map data folder counts when it holds one, its year that of
// boundaryDataDate (the reference date of SOURCE.txt, else the newest map file).
std::vector<BoundaryEdition> findEditions(const QString& programFolder);

// The menu item of the index-th edition (0 = A): "2005年版(&C)".
QString editionMenuText(int year, int index);
// "行政区界を2005年版のデータで置き換えますか?　　　　　", title kEditionQuestionTitle.
std::string editionQuestion(int year);
// "行政区界データを2005年版に置き換えました　　　　", title kEditionDoneTitle.
std::string editionDoneMessage(int year);
inline constexpr const char* kEditionQuestionTitle = "行政区界データの置き換え";
inline constexpr const char* kEditionDoneTitle = "行政区界データ置き換え";

} // namespace oboro
