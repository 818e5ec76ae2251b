// The main window's additions to its own menus: the recent table files in the File menu and the
// Help menu with the About box.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "common/build_info.h"
#include "ui/about.h"
#include "ui/frm_air.h"
#include "ui/slot_guard.h"

namespace ledsign {

void TfrmAir::BuildExtraMenus() {
  QMenu* file = widgets_.menus.at("File1");
  recent_menu_ = new QMenu("Open &Recent", file);
  recent_menu_->setObjectName("RecentFiles1");
  // Beside Open, before the separator above Exit.
  file->insertMenu(widgets_.actions.at("N1"), recent_menu_);

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("Help1");
  help->menuAction()->setObjectName("Help1");
  QAction* about = help->addAction("&About");
  about->setObjectName("About1");
  connect(about, &QAction::triggered, this, Guarded(prompter_, [this] { About1Click(); }));
  RebuildRecentMenu();
}

void TfrmAir::UseSettings(QSettings* settings) {
  recent_files_.UseSettings(settings);
  RebuildRecentMenu();
}

void TfrmAir::RebuildRecentMenu() {
  recent_menu_->clear();
  int number = 0;
  for (const QString& path : recent_files_.paths()) {
    ++number;
    QAction* action =
        recent_menu_->addAction(QString("&%1 %2").arg(number).arg(QFileInfo(path).fileName()));
    action->setObjectName(QString("RecentFile%1").arg(number));
    action->setToolTip(path);
    action->setStatusTip(path);
    action->setData(path);
    connect(action, &QAction::triggered, this, Guarded(prompter_, [this, path] {
              // As File > Open: the box being typed in is committed and unsaved changes are
              // asked about.
              if (!EntryBlocked("Open1") && CommitTyping() && ConfirmDiscardChanges())
                OpenTable(QFile::encodeName(path).toStdString());
            }));
  }
  MirrorExtraMenus();
}

void TfrmAir::MirrorExtraMenus() {
  if (recent_menu_ != nullptr)
    recent_menu_->setEnabled(!recent_files_.paths().isEmpty() && !EntryBlocked("Open1"));
}

bool TfrmAir::OpenTable(const std::string& path) {
  bool opened = false;
  Forward([&] { opened = form_.OpenFile(path); });
  if (opened)
    recent_files_.Add(path);
  else if (!QFileInfo::exists(QFile::decodeName(path.c_str())))
    recent_files_.Remove(path);  // gone for good; a file that exists but was refused stays
  RebuildRecentMenu();
  return opened;
}

void TfrmAir::About1Click() {
  prompter_.Show(AboutMessage());
}

}  // namespace ledsign
