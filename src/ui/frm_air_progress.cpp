// The main window's overall progress: a slim bar and its text in the status bar, beside the
// progress bar that restarts with every transfer.

#include <QStatusBar>

#include "ui/frm_air.h"
#include "ui/progress_panel.h"

namespace ledsign {

void TfrmAir::BuildOverallProgress() {
  overall_progress_ = new OverallProgressPanel(QStringLiteral("OverallProgress"));
  statusBar()->addWidget(overall_progress_, 1);
}

void TfrmAir::ShowOverallProgress(const OverallProgress& progress) {
  overall_progress_->Show(progress);
  emit OverallProgressChanged(progress);
}

}  // namespace ledsign
