#pragma once
// The prefecture selection window: which areas are drawn.
#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace oboro {

class TKen : public QDialog {
    Q_OBJECT
public:
    explicit TKen(QWidget* parent = nullptr);

    // Data date as (year − 1980) × 10000 + month × 100 + day, with the boundary edition
    // it gives (none for 0).
    void setDataDate(int date);
    // The map's datum: 世界測地系 or 旧日本測地系, as the main window shows it.
    void showDatum(bool wgs);

    // The checked areas in ascending code order.
    std::vector<int> checkedAreas() const;

    // The confirm step ("決　定"): the one entry point for loading a new set of areas.
    // Callers set the check boxes first. Returns false (and says why) when none is checked.
    bool confirm();
    // クリア, the box of one area checked (none for 0), and 決　定 (the mountain and
    // island search showing a hit).
    bool confirmOnly(int area);

    int firstAreaCode() const { return firstAreaCode_; }
    // 鉄道路線図: the railways are switched on with the confirmed selection.
    bool railShown() const;
    bool selectionConfirmed() const { return selectionConfirmed_; }
    void setSelectionConfirmed(bool on) { selectionConfirmed_ = on; }
    void setFirstAreaCode(int code) { firstAreaCode_ = code; }

signals:
    // Confirm passed its checks: the main window loads and draws these areas.
    // pleaseWait is set when more than 20 areas are chosen.
    void confirmed(const std::vector<int>& areas, bool oldBorders, bool pleaseWait);
    // "すべて" switches the municipal borders off so all Japan is drawn without them first.
    void allAreasChosen();
    void railShowToggled(bool on);
    // One area confirmed through "市町村名リスト": show its name list.
    void nameListRequested(int area);
    void mountainSearchRequested();

private:
    void clearAll();
    void selectAll();
    void nameList();

    QCheckBox* CBOldBorder = nullptr;
    QCheckBox* CBRailShow = nullptr;
    QPushButton* Button1 = nullptr; // 決　定
    QPushButton* Button2 = nullptr; // 閉じる
    QPushButton* Button3 = nullptr; // クリア
    QPushButton* Button4 = nullptr; // すべて
    QPushButton* Button5 = nullptr; // 山島検索
    QPushButton* CBNameList = nullptr;
    QLabel* Label4 = nullptr; // data date
    QLabel* Label5 = nullptr; // boundary edition
    QLabel* Label6 = nullptr; // datum

    std::vector<QCheckBox*> areaBoxes_ = std::vector<QCheckBox*>(53, nullptr);
    std::vector<QCheckBox*> regionBoxes_;
    int firstAreaCode_ = 0;
    bool selectionConfirmed_ = false;
};

} // namespace oboro
