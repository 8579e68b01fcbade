#pragma once
// 鉄道路線情報: the counters of the railway loads and the list of rail lines with whether
// each is drawn. No behaviour of its own; it shows the rail controller.
#include <QDialog>

class QLabel;
class QTableWidget;

namespace oboro {

class RailController;

class TRail : public QDialog {
    Q_OBJECT
public:
    explicit TRail(const RailController& rail, QWidget* parent = nullptr);
    // Shows the controller's counters and list.
    void refresh();

private:
    const RailController& rail_;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label11, *Label12;
    QTableWidget* StringGrid1;
};

} // namespace oboro
