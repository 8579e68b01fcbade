/*
 * Builds the window for deleting and adding municipality names and forwards every button to the
 * NameEditController, which holds the state of both steps. The window reads that state back only
 * in refresh, run on each changed signal of the controller, so buttons never touch labels
 * directly. open must succeed in the controller before the area labels are filled and the window
 * is shown, and closeEvent tells the controller whenever the window goes, whichever way it is
 * closed.
 */
#include "names/gui/tnamedel.h"

#include "common/gui/controls.h"
#include "names/nameeditcontroller.h"
#include "view/mapcontext.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace oboro {

// The Qt::Tool and Qt::WindowStaysOnTopHint flags keep the window above the map while the user
// clicks on the map.
TNameDel::TNameDel(NameEditController& edits, MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), edits_(edits), map_(map)
{
    setObjectName(QStringLiteral("TNameDel"));
    setWindowTitle(QStringLiteral(" 市区町村名削除/追加"));

    Label1 = label(this, "Label1", {});
    Label2 = label(this, "Label2", {});
    Label3 = label(this, "Label3", QStringLiteral("削除する市町村名をクリック"));
    Label4 = label(this, "Label4", {});
    Label5 = label(this, "Label5", {});
    Label6 = label(this, "Label6", {});
    Label7 = label(this, "Label7", {});
    Label9 = label(this, "Label9", {});
    Label12 = label(this, "Label12", {});
    Button1 = button(this, "Button1", QStringLiteral("閉じる"));
    Button2 = button(this, "Button2", QStringLiteral("削除指定"));
    Button3 = button(this, "Button3", QStringLiteral("削 除"));
    Button4 = button(this, "Button4", QStringLiteral("追加指定"));
    Button5 = button(this, "Button5", QStringLiteral("追 加"));
    Button6 = button(this, "Button6", QStringLiteral("キャンセル"));
    Button7 = button(this, "Button7", QStringLiteral("キャンセル"));
    // Edit1 starts with kDefaultNewName, and Button4 reads it only at the moment it is pressed.
    Edit1 = named(new QLineEdit(QString::fromUtf8(kDefaultNewName), this), "Edit1");
    Label10 = named(new QLineEdit(this), "Label10");
    Label11 = named(new QLineEdit(this), "Label11");
    for (QLineEdit* e : {Label10, Label11}) {
        // The validator limits the fields to integers from 0 to 9999999, and Qt emits
        // editingFinished only for acceptable text, so placeTyped never sees out-of-range input
        // from typing.
        e->setValidator(new QIntValidator(0, 9999999, e));
        e->setFixedWidth(80);
        e->setToolTip(QStringLiteral("クリックした位置 (地図の単位)。数値で直すこともできます"));
    }
    RadioGroup1 = named(new QGroupBox(QStringLiteral("タイプ"), this), "RadioGroup1");
    tags_ = new QButtonGroup(this);
    auto* radios = new QVBoxLayout(RadioGroup1);
    const char* items[] = {"A 通常 ", "B 新名称", "X 旧名称"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(items[i]), RadioGroup1);
        // The button ids 0, 1 and 2 index the tag array in the Button5 handler, so the order of
        // items here must match the order 'A', 'B', 'X' there.
        tags_->addButton(r, i);
        radios->addWidget(r);
    }
    // Checking button 0 means an addition gets tag 'A' unless the user picks another type.
    tags_->button(0)->setChecked(true);

    auto* top = new QVBoxLayout(this);
    auto* file = new QGridLayout;
    file->addWidget(Label1, 0, 0);
    file->addWidget(Label2, 1, 0);
    top->addLayout(file);

    auto* del = new QGroupBox(QStringLiteral("削除"), this);
    auto* dl = new QGridLayout(del);
    dl->addWidget(Button2, 0, 0);
    dl->addWidget(Label3, 0, 1, 1, 3);
    dl->addWidget(Label4, 1, 0);
    dl->addWidget(Label5, 1, 1);
    dl->addWidget(Label6, 1, 2);
    dl->addWidget(Label7, 2, 0, 1, 3);
    dl->addWidget(Button3, 3, 1);
    dl->addWidget(Button6, 3, 2);
    top->addWidget(del);

    auto* add = new QGroupBox(QStringLiteral("追加"), this);
    auto* al = new QGridLayout(add);
    al->addWidget(Edit1, 0, 0, 1, 2);
    al->addWidget(RadioGroup1, 0, 2, 3, 1);
    al->addWidget(Button4, 1, 0);
    al->addWidget(Label9, 1, 1);
    al->addWidget(Label10, 2, 0);
    al->addWidget(Label11, 2, 1);
    al->addWidget(Label12, 3, 0, 1, 2);
    al->addWidget(Button5, 4, 0);
    al->addWidget(Button7, 4, 1);
    top->addWidget(add);
    top->addWidget(Button1, 0, Qt::AlignRight);

    connect(Button2, &QPushButton::clicked, this, [this] { edits_.armDeletion(); });
    connect(Button3, &QPushButton::clicked, this, [this] { edits_.deletePicked(); });
    connect(Button6, &QPushButton::clicked, this, [this] { edits_.cancelDeletion(); });
    // The name is passed only when adding is armed, so an edit to Edit1 after Button4 takes effect
    // only when Button4 is pressed again.
    connect(Button4, &QPushButton::clicked, this, [this] { edits_.armAddition(Edit1->text().toStdString()); });
    connect(Button5, &QPushButton::clicked, this, [this] {
        static const char tags[] = {'A', 'B', 'X'};
        // checkedId gives the id of the checked radio, for example 2 for "X 旧名称", which gives 'X';
        // with no radio checked it is -1, which std::max turns into 0 and so 'A'.
        edits_.addPlaced(tags[std::max(0, tags_->checkedId())]);
    });
    connect(Button7, &QPushButton::clicked, this, [this] { edits_.cancelAddition(); });
    // QWidget::close passes through closeEvent, so 閉じる and the close box both end the deletion in
    // the controller.
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    for (QLineEdit* e : {Label10, Label11})
        connect(e, &QLineEdit::editingFinished, this, &TNameDel::placeTyped);
    connect(&edits_, &NameEditController::changed, this, &TNameDel::refresh);
    // This first refresh shows the controller's current state before any change signal arrives.
    refresh();
}

void TNameDel::open()
{
    // When the controller refuses, the window stays hidden and its labels keep their old text.
    if (!edits_.openDeletion())
        return;
    // The file labels are set here and not in refresh, because the edited area is fixed while the
    // window is open.
    const int area = edits_.editedArea();
    Label1->setText(QString::fromUtf8(areaInfo(area).name));
    Label2->setText(QString::fromStdString(NameEditController::mapFileOf(area)));
    refresh();
    show();
}

void TNameDel::placeTyped()
{
    bool okX = false, okY = false;
    // Example: "1200" and "" give okX true and okY false, so no place is sent, and a later refresh
    // puts the controller's values back.
    const int x = Label10->text().toInt(&okX);
    const int y = Label11->text().toInt(&okY);
    if (okX && okY)
        edits_.setAdditionPlace(QPoint(x, y));
}

void TNameDel::refresh()
{
    const NameDeletion& d = edits_.deletion();
    Label3->setVisible(d.picking);
    Label4->setText(QString::fromStdString(d.x));
    Label5->setText(QString::fromStdString(d.y));
    Label6->setText(QString::fromStdString(d.name));
    Label7->setText(QString::fromStdString(d.status));
    Button2->setEnabled(!d.picked);
    Button3->setEnabled(d.picked);

    const NameAddition& a = edits_.addition();
    Label9->setText(QString::fromStdString(a.prompt));
    // The text is written only when it differs, because QLineEdit::setText moves the cursor and
    // would disturb a field that is being typed in when the controller echoes the same value back.
    if (Label10->text().toStdString() != a.x)
        Label10->setText(QString::fromStdString(a.x));
    if (Label11->text().toStdString() != a.y)
        Label11->setText(QString::fromStdString(a.y));
    // The coordinates can be typed only after the controller has a place, that is after a click on
    // the map.
    Label10->setReadOnly(!a.placed);
    Label11->setReadOnly(!a.placed);
    Label12->setText(QString::fromStdString(a.status));
    // 追加指定 stays disabled while a place is awaited, and 追 加 is enabled only once a place exists.
    Button4->setEnabled(!a.placing);
    Button5->setEnabled(a.placed);
}

void TNameDel::closeEvent(QCloseEvent* e)
{
    // The controller is told before the event is accepted, and the close is never refused.
    edits_.closeDeletion();
    e->accept();
}

} // namespace oboro
