/*
 * Reads every .src and .inc script under a folder on a worker thread, collects the words it
 * declares for each learned list, and lets the user pick which new entries to merge.
 * LearnFromChosenFolder asks for a folder and passes it to LearnFromScripts. LearnFromScripts
 * starts a TLearnJob and runs a local event loop under a progress dialog until the job finishes or
 * is cancelled. It then works out the new entries against the existing lists and offers them in
 * TFrmLearn. The job reports progress and completion through queued connections, so those signals
 * are handled on the GUI thread.
 */
#include "settings/uLearn.h"

#include "common/uApplication.h"
#include "common/uFolderWalk.h"
#include "common/uTextFile.h"
#include "settings/uSettings.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

TLearnJob::TLearnJob(const QString &AFolder, QObject *AOwner) : QObject(AOwner), FFolder(AFolder) {}

// The cancel flag is set before the join so the folder walk, which is handed that flag, can stop.
// The join keeps the thread from outliving the members it uses.
TLearnJob::~TLearnJob() {
  FCancel = true;
  if (FWorker.joinable()) FWorker.join();
}

void TLearnJob::Start() { FWorker = std::thread([this] { Run(); }); }

void TLearnJob::Run() {
  FSkipped = ForEachFileIn(FFolder, {QStringLiteral(".src"), QStringLiteral(".inc")}, FCancel,
                           [this](const QString &AFile) {
                             // A file that throws EVekError is counted as skipped, and the scan
                             // goes on instead of ending.
                             try {
                               // The text is turned into UTF-8 bytes for the scanner's
                               // string_view, so Text must stay alive for the whole
                               // ScanDeclarations call.
                               const QByteArray Text = ReadTextFile(AFile).toUtf8();
                               FWords.Add(ScanDeclarations(std::string_view(Text.constData(), Text.size())));
                               ++FFilesRead;
                               // This is emitted on the worker thread, so receivers need a queued
                               // connection.
                               emit Progress(FFilesRead);
                             } catch (const EVekError &) {
                               ++FSkipped;
                             }
                           });
  emit Finished();
}

QString LearnedListPath(TLearnedList AList) {
  switch (AList) {
  case llFunctions: return ConfigDir() + FunctionsFileName;
  case llConstants: return ConfigDir() + ConstantsFileName;
  case llModules: return ConfigDir() + ModulesFileName;
  }
  // Reached only for a value outside the three cases, and gives an empty path.
  return {};
}

TFrmLearn::TFrmLearn(QWidget *AOwner, const QString &AFolder, const TLearnJob &AJob, const TLearnedLists &ANew)
    : TOkCancelDialog(AOwner, QStringLiteral("Learn from Scripts"), QSize(520, 420)), FNew(ANew) {
  setObjectName("FrmLearn");
  BtnOk->setText(QStringLiteral("Merge"));
  auto *Layout = new QVBoxLayout(cxGroupBox1);
  QString Summary = QStringLiteral("%1 scripts read under %2.").arg(AJob.FilesRead()).arg(QDir::toNativeSeparators(AFolder));
  if (AJob.Skipped() > 0) Summary += QStringLiteral(" %1 could not be read.").arg(AJob.Skipped());
  auto *LblSummary = new QLabel(Summary, cxGroupBox1);
  LblSummary->setTextFormat(Qt::PlainText);
  LblSummary->setWordWrap(true);
  Layout->addWidget(LblSummary);
  for (int List = 0; List < CLearnedListCount; ++List) {
    const QStringList &Entries = FNew[static_cast<std::size_t>(List)];
    auto *Box = new QCheckBox(QStringLiteral("Merge into %1: %2 new")
                                  .arg(QFileInfo(LearnedListPath(static_cast<TLearnedList>(List))).fileName())
                                  .arg(Entries.size()),
                              cxGroupBox1);
    Box->setChecked(!Entries.isEmpty());
    Box->setEnabled(!Entries.isEmpty());
    auto *Memo = new QPlainTextEdit(Entries.join(QLatin1Char('\n')), cxGroupBox1);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVisible(!Entries.isEmpty());
    Layout->addWidget(Box);
    Layout->addWidget(Memo, 1);
    EdtMerge[static_cast<std::size_t>(List)] = Box;
    EdtNew[static_cast<std::size_t>(List)] = Memo;
  }
  Layout->addStretch();
}

// Unchecked lists stay empty in the result, so nothing is merged for them.
TLearnedLists TFrmLearn::Chosen() const {
  TLearnedLists Result;
  for (std::size_t List = 0; List < Result.size(); ++List)
    if (EdtMerge[List]->isChecked()) Result[List] = FNew[List];
  return Result;
}

std::optional<TLearnedLists> LearnFromScripts(QWidget *AOwner, const QString &AFolder, const TLearnedLists &AExisting) {
  TLearnJob Job(AFolder, nullptr);
  QProgressDialog Progress(QStringLiteral("Reading scripts under %1").arg(QDir::toNativeSeparators(AFolder)),
                           QStringLiteral("Cancel"), 0, 0, AOwner);
  Progress.setWindowTitle(QStringLiteral("Learn from Scripts"));
  // A quick scan never flashes a window; a long one shows it after a second.
  Progress.setMinimumDuration(1000);
  Progress.setWindowModality(Qt::WindowModal);
  QEventLoop Loop;
  QObject::connect(&Job, &TLearnJob::Progress, &Progress,
                   [&Progress](int AFiles) { Progress.setLabelText(QStringLiteral("%1 scripts read").arg(AFiles)); },
                   Qt::QueuedConnection);
  // The connection is queued, so even a Finished emitted before Loop.exec starts is still
  // delivered once the loop runs.
  QObject::connect(&Job, &TLearnJob::Finished, &Loop, &QEventLoop::quit, Qt::QueuedConnection);
  QObject::connect(&Progress, &QProgressDialog::canceled, &Loop, [&Job, &Loop] {
    Job.Cancel();
    Loop.quit();
  });
  Job.Start();
  Loop.exec();
  Progress.hide();
  // The worker may still be running after a cancel; Job's destructor joins it on return.
  if (Job.Cancelled()) return std::nullopt;
  TLearnedLists New;
  // Each list's scanned entries go with the matching existing list to NewLearnedEntries, and what
  // it returns is what the preview offers.
  for (int List = 0; List < CLearnedListCount; ++List)
    New[static_cast<std::size_t>(List)] = NewLearnedEntries(static_cast<TLearnedList>(List),
                                                            AExisting[static_cast<std::size_t>(List)],
                                                            Job.Words().Entries(static_cast<TLearnedList>(List)));
  TFrmLearn Preview(AOwner, AFolder, Job, New);
  if (Preview.exec() != QDialog::Accepted) return std::nullopt;
  return Preview.Chosen();
}

std::optional<TLearnedLists> LearnFromChosenFolder(QWidget *AOwner, const QString &AStartFolder,
                                                   const TLearnedLists &AExisting) {
  const QString Folder =
      QFileDialog::getExistingDirectory(AOwner, QStringLiteral("Learn from Scripts"), AStartFolder);
  // An empty result means the folder dialog was dismissed, which is treated like a cancel.
  if (Folder.isEmpty()) return std::nullopt;
  return LearnFromScripts(AOwner, Folder, AExisting);
}
