/*
 * Turns a file read by a background loader into a new editor page. The loader's progress drives an
 * item in the status bar. Once the text has arrived, it goes into the editor in fixed-size pieces,
 * one per pass of the message loop. A cancel, a failed read or a failed allocation discards the
 * page, while success hands it on through Opened. In every case the object deletes itself
 * afterwards.
 */
#include "shell/uPageOpening.h"

#include "common/uApplication.h"
#include "controls/uCodeMemo.h"
#include "controls/uStatusBar.h"
#include "editor/uEditor.h"
#include "shell/uEditorPage.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

TPageOpening::TPageOpening(QTabWidget *APages, TStatusBar *AStatusBar, const QString &AFileName, QObject *AOwner)
    : QObject(AOwner), FFileName(AFileName), FPage(TEditorPage::CreateOpening(APages)),
      FLoader(new TDocumentLoader(AFileName, FPage->EditorForm->Memo->TabSize(), this)),
      FProgress(AStatusBar->AddProgress(QStringLiteral("Opening %1").arg(QFileInfo(AFileName).fileName()))) {
  FProgress->setToolTip(AFileName);
  connect(FProgress, &TStatusProgress::CancelClick, this, &TPageOpening::Cancel);
  connect(FLoader, &TDocumentLoader::Progress, FProgress, &TStatusProgress::SetPercent);
  connect(FLoader, &TDocumentLoader::Loaded, this, Guarded([this] { Loaded(); }));
  connect(FLoader, &TDocumentLoader::Failed, this, [this](const QString &AMessage) { Failed(AMessage); });
  // The loader starts only after every signal is connected, so no progress or result is missed.
  FLoader->Start();
}

TPageOpening::~TPageOpening() {
  // Deleted with the window while reading: the loader, a child, stops and waits for its worker.
  delete FProgress;
}

void TPageOpening::Cancel() {
  if (FLoader) {
    // The worker may be in the middle of a step that takes a while: nobody waits for it.
    FLoader->setParent(nullptr);
    FLoader->Abandon();
    FLoader = nullptr;
  }
  FPage.reset();
  deleteLater();
}

void TPageOpening::Loaded() {
  // The editor is sized for the whole text before any piece goes in. A failed allocation ends the
  // opening in the same way as a read error.
  FDocument = FLoader->TakeDocument();
  try {
    FPage->EditorForm->Memo->StartLoading(FDocument.Text.size());
  } catch (const std::bad_alloc &) {
    return Failed(NotEnoughMemoryError(FFileName).Message());
  }
  // The text is placed from the message loop rather than here, so the window can repaint first.
  QTimer::singleShot(0, this, Guarded([this] { PlaceNext(); }));
}

void TPageOpening::PlaceNext() {
  // Cancelled between two pieces.
  if (!FPage) return;
  TCodeMemo *Memo = FPage->EditorForm->Memo;
  // For a 20 MiB text with 8 MiB pieces, this gives 8, 8 and then 4 MiB over three passes.
  const qsizetype Size = std::min(CPieceBytes, FDocument.Text.size() - FPlaced);
  try {
    Memo->AppendLoading(QByteArrayView(FDocument.Text).sliced(FPlaced, Size));
  } catch (const std::bad_alloc &) {
    return Failed(NotEnoughMemoryError(FFileName).Message());
  }
  FPlaced += Size;
  // Reading fills the bar up to CReadDocumentDone and placing fills the rest. After 8 of 20 MiB,
  // the bar shows CReadDocumentDone plus 40% of the remaining span.
  if (FPlaced < FDocument.Text.size()) {
    QTimer::singleShot(0, this, Guarded([this] { PlaceNext(); }));
    // Last: the user may cancel from here on.
    if (FProgress)
      FProgress->SetPercent(CReadDocumentDone + int(FPlaced * (100 - CReadDocumentDone) / FDocument.Text.size()));
    return;
  }
  // The raw bytes are freed because the editor now holds the text.
  FDocument.Text = QByteArray();
  Memo->FinishLoading();
  if (FProgress) FProgress->hide();
  // deleteLater only schedules the deletion, so the emit below still runs. FinishOpening takes
  // ownership of the page.
  deleteLater();
  emit Opened(TEditorPage::FinishOpening(std::move(FPage), FFileName, FDocument));
}

void TPageOpening::Failed(const QString &AMessage) {
  FPage.reset();
  FDocument = TLoadedDocument();
  if (FProgress) FProgress->hide();
  deleteLater();
  // The page and text are freed and the progress hidden before the error is shown.
  TApplication::ShowError(AMessage);
}
