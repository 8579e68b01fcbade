#pragma once
// 地図基本設定値: the values of the view as the last drawing computed them, shown while
// the main window's CBInfo is checked and updated after every drawing. Read-only.
#include <QDialog>

class QLabel;
class QPushButton;

namespace oboro {

class MapContext;
struct ViewReport;

class TSCList : public QDialog {
    Q_OBJECT
public:
    TSCList(const MapContext& map, QWidget* parent = nullptr);
    // Shows the values of a drawing's view.
    void showReport(const ViewReport& r);

signals:
    // 閉じる or the close box: the main window unchecks CBInfo.
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    const MapContext& map_;
    QPushButton* Button1;
};

} // namespace oboro
