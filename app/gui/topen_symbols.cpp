// The main window's part of the symbols: the palette window, the button 地図記号, the menu
// 記号 (palette, size, custom symbols) and the map cursor of the chosen symbol.
#include "common/gui/cursors.h"
#include "app/gui/topen.h"
#include "symbols/gui/tpagesdlg.h"

#include <QAction>
#include <QPushButton>

namespace oboro {

void TOpen::buildSymbolTools()
{
    pages_ = new TPagesDlg(session.symbols(), dialogs(), this);
    // The custom folder starts from config and is written back to config.ExtraMarkFolder whenever
    // the palette window changes it.
    pages_->setCustomFolder(QString::fromStdString(config.ExtraMarkFolder));
    connect(pages_, &TPagesDlg::customFolderChanged, this,
            [this](const QString& folder) { config.ExtraMarkFolder = folder.toStdString(); });
    connect(BtnMark, &QPushButton::clicked, pages_, &TPagesDlg::openFromMainWindow);
    connect(action("MPalette"), &QAction::triggered, pages_, &TPagesDlg::openFromMainWindow);
    connect(action("MCustomDel"), &QAction::triggered, pages_, &TPagesDlg::deleteCustom);
    connect(action("MCustomLoad"), &QAction::triggered, pages_, &TPagesDlg::copyCustomIn);
    connect(action("MCustomSave"), &QAction::triggered, pages_, &TPagesDlg::copyCustomOut);
    // Each lambda captures its own size by value, so each item sets its size in the session's
    // symbols.
    for (auto [name, size] : {std::pair{"MMark16", kStandardStamp}, std::pair{"MMark14", kSmallStamp},
                              std::pair{"MMark18", kLargeStamp}})
        connect(action(name), &QAction::triggered, this, [this, size] { session.symbols().setSize(size); });
}

void TOpen::showSymbols()
{
    const MapSession& s = session;
    for (auto [name, size] : {std::pair{"MMark16", kStandardStamp}, std::pair{"MMark14", kSmallStamp},
                              std::pair{"MMark18", kLargeStamp}}) {
        // The blocker keeps these setChecked calls from emitting the actions' signals; exactly the
        // item whose size equals the palette size ends up checked, none when no size matches.
        const QSignalBlocker block(action(name));
        action(name)->setChecked(s.symbols().palette().size == size);
    }
}

QCursor TOpen::stampCursor() const
{
    const SymbolPalette& p = session.symbols().palette();
    // The cursor always uses the standard-size picture of the chosen symbol, whatever stamp size
    // is set.
    const QImage& picture = session.symbols().picture(symbolFileName(p.symbol, kStandardStamp), kStandardStamp);
    // A null picture is passed on as it is; a real one is first recoloured with the palette
    // colour.
    return symbolCursor(picture.isNull() ? picture : recolouredSymbol(picture, p.color));
}

} // namespace oboro
