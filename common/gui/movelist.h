#pragma once
// The frame the name position editors share (市区町村名位置修正, 島名表示位置編集): the file
// and area lines, the pick and place steps with their arrows and prompt, the list of
// moves (x, y, name, new x, new y, one row a move, scrolled sideways when its columns do
// not fit) and the move count, with room at the bottom for the window's own buttons.
#include <QPoint>
#include <QString>

#include <optional>
#include <string>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace oboro {

// The captions and object names a window gives its frame.
struct MoveListNames {
    QString fileCaption;     // 地図ファイル, 島名ファイル
    const char* fileLabel;   // the label showing the file's path
    const char* backArrow;   // the label "←"
    const char* onArrow;     // the label "→"
    QString pickCaption;     // the first step's button (Button1)
    QString nameHeader;      // the list's name column
    int listHeight;
};

struct MoveListFrame {
    QLabel *file, *area, *count, *backArrow, *onArrow, *prompt;
    QPushButton *pick, *place; // Button1, Button2 新座標指定
    QTableWidget* list;        // StringGrid1
    QHBoxLayout* bottom;       // 修正数 and the count; the window adds its own buttons
};

MoveListFrame buildMoveListFrame(QDialog* window, const MoveListNames& names);

// Shows one move in row r of the list (the rows must exist).
void showMoveRow(QTableWidget* list, int r, int x, int y, const std::string& name, const std::optional<QPoint>& to);

} // namespace oboro
