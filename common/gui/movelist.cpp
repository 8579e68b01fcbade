/*
 * Builds the shared frame of the name position editors on a dialog and fills rows of its move
 * list. buildMoveListFrame creates each widget with the object name the window passes or a fixed
 * one. It lays them out top to bottom: a file and area grid, the pick, arrows, prompt and place
 * row, the list, and the count row. It returns the pointers so the window can connect them and add
 * its own buttons. showMoveRow writes one move's five cells.
 */
#include "common/gui/movelist.h"

#include "common/gui/controls.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oboro {

MoveListFrame buildMoveListFrame(QDialog* window, const MoveListNames& names)
{
    MoveListFrame f;
    f.file = label(window, names.fileLabel, {});
    f.area = label(window, "Label4", {});
    f.count = label(window, "Label13", QStringLiteral("0"));
    f.backArrow = label(window, names.backArrow, QStringLiteral("←"));
    f.onArrow = label(window, names.onArrow, QStringLiteral("→"));
    f.prompt = label(window, "Label16", QStringLiteral("クリック"));
    f.pick = button(window, "Button1", names.pickCaption);
    f.place = button(window, "Button2", QStringLiteral("新座標指定"));
    // Five columns in the order showMoveRow fills them; the list starts with no rows, so the
    // window sets the row count before showing moves.
    f.list = named(new QTableWidget(0, 5, window), "StringGrid1");
    f.list->setHorizontalHeaderLabels(
        {QStringLiteral("x"), QStringLiteral("y"), names.nameHeader, QStringLiteral("新 x"), QStringLiteral("新 y")});
    f.list->verticalHeader()->hide();
    // Cells cannot be edited; the list only displays moves.
    f.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column as wide as what it shows; when they do not fit, the list scrolls sideways.
    f.list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Without stretching, each column keeps its content width, so a list wider than the view
    // scrolls rather than squeezing columns.
    f.list->horizontalHeader()->setStretchLastSection(false);
    f.list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    f.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    f.list->setMinimumSize(360, names.listHeight);

    // Installed as the window's layout; the child layouts and widgets added below are owned
    // through it and the window.
    auto* top = new QVBoxLayout(window);
    auto* file = new QGridLayout;
    file->addWidget(new QLabel(names.fileCaption, window), 0, 0);
    file->addWidget(f.file, 0, 1);
    file->addWidget(new QLabel(QStringLiteral("地域"), window), 1, 0);
    file->addWidget(f.area, 1, 1);
    top->addLayout(file);
    auto* steps = new QHBoxLayout;
    steps->addWidget(f.pick);
    steps->addWidget(f.backArrow);
    steps->addWidget(f.prompt);
    steps->addWidget(f.onArrow);
    steps->addWidget(f.place);
    top->addLayout(steps);
    top->addWidget(f.list);
    // Kept in the frame so the window can append its buttons after the count.
    f.bottom = new QHBoxLayout;
    f.bottom->addWidget(new QLabel(QStringLiteral("修正数"), window));
    f.bottom->addWidget(f.count);
    top->addLayout(f.bottom);
    return f;
}

void showMoveRow(QTableWidget* list, int r, int x, int y, const std::string& name, const std::optional<QPoint>& to)
{
    // An unset `to` leaves both new-coordinate cells empty, e.g. "120", "45", name, "", "".
    const QString cells[5] = {QString::number(x), QString::number(y), QString::fromStdString(name),
                              to ? QString::number(to->x()) : QString(), to ? QString::number(to->y()) : QString()};
    for (int c = 0; c < 5; ++c) {
        QTableWidgetItem* item = list->item(r, c);
        // Items are created on first use, so showing a row again reuses its items and only changes
        // their text.
        if (!item)
            list->setItem(r, c, item = new QTableWidgetItem);
        item->setText(cells[c]);
    }
}

} // namespace oboro
