// The main window's search commands: the find and replace dialogs, repeating the last search,
// and find in files with its results panel.

#include "shell/uPrincipal.h"

#include "common/uApplication.h"
#include "controls/uCodeMemo.h"
#include "controls/uShellTree.h"
#include "controls/uStatusBar.h"
#include "editor/uEditor.h"
#include "editor/uFindText.h"
#include "shell/uEditorPage.h"
#include "shell/uFindInFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSplitter>
#include <QTabWidget>

namespace {

// The panel that says a search went round the end of the document.
constexpr int CNoticePanel = 3;

// The same text serves a single search that finds nothing and Replace All with no match.
const char *const CNotFound = "Finished searching the document. The search item was not found.";

}  // namespace

TFrmFindText *TFrmPrincipal::SearchDialog(bool AReplace) {
  // A reference to the member pointer, so the assignment below stores the new dialog in
  // FrmReplaceText or FrmFindText. Each dialog is made once and reused.
  TFrmFindText *&Dialog = AReplace ? FrmReplaceText : FrmFindText;
  if (Dialog) return Dialog;
  Dialog = new TFrmFindText(this, AReplace);
  TFrmFindText *Made = Dialog;
  // Each handler gets the dialog that sent the signal, so the find and replace dialogs read their
  // own options.
  connect(Made, &TFrmFindText::StartClick, this, Guarded([this, Made] { SearchDialogStart(Made); }));
  connect(Made, &TFrmFindText::ReplaceClick, this, Guarded([this, Made] { SearchDialogReplace(Made); }));
  connect(Made, &TFrmFindText::ReplaceAllClick, this, Guarded([this, Made] { SearchDialogReplaceAll(Made); }));
  connect(Made, &TFrmFindText::OptionsChange, this, Guarded([this] { UpdateMatchMarks(); }));
  connect(Made, &TFrmFindText::Closed, this, Guarded([this] { UpdateMatchMarks(); }));
  return Made;
}

TFrmFindText *TFrmPrincipal::OpenSearchDialog() const {
  // The find dialog is checked first, and a dialog counts only while it is visible.
  for (TFrmFindText *Dialog : {FrmFindText, FrmReplaceText})
    if (Dialog && Dialog->isVisible()) return Dialog;
  return nullptr;
}

void TFrmPrincipal::BtnSearchFindTextClick() {
  if (!ActiveEditor()) return;
  // Only one of the two dialogs is shown at a time.
  if (FrmReplaceText) FrmReplaceText->hide();
  SearchDialog(false)->Open(FSearchOptions, FSearchDown, CurrentEditor()->Memo->SearchTextAtCaret());
}

void TFrmPrincipal::BtnSearchReplaceTextClick() {
  if (!ActiveEditor()) return;
  if (FrmFindText) FrmFindText->hide();
  SearchDialog(true)->Open(FSearchOptions, FSearchDown, CurrentEditor()->Memo->SearchTextAtCaret());
}

void TFrmPrincipal::BtnSearchFindSelectionClick() {
  if (!ActiveEditor()) return;
  const QString Text = CurrentEditor()->Memo->SearchTextAtCaret();
  if (Text.isEmpty()) return;
  // The text as it is, in the letter case last chosen.
  TSearchOptions Options;
  Options.Text = Text;
  Options.MatchCase = FSearchOptions.MatchCase;
  FSearchOptions = Options;
  FSearchDown = true;
  FSearched = true;
  FindInDocument(TTextSearch(FSearchOptions), true, this);
}

void TFrmPrincipal::BtnSearchFindNextClick() {
  if (!ActiveEditor()) return;
  // Before any search has run, Next and Previous open the find dialog instead.
  if (!FSearched) return BtnSearchFindTextClick();
  FindInDocument(TTextSearch(FSearchOptions), true, this);
}

void TFrmPrincipal::BtnSearchFindPreviousClick() {
  if (!ActiveEditor()) return;
  if (!FSearched) return BtnSearchFindTextClick();
  FindInDocument(TTextSearch(FSearchOptions), false, this);
}

bool TFrmPrincipal::FindInDocument(const TTextSearch &ASearch, bool ADown, QWidget *AMessageParent) {
  TStatusPanel *Notice = MainStatusBar->Panel(CNoticePanel);
  // The notice is cleared first, so it only describes this search.
  Notice->SetText(QString());
  bool Wrapped = false;
  if (!CurrentEditor()->Memo->FindText(ASearch, ADown, &Wrapped)) {
    // The box sits over AMessageParent, which is the dialog when the search came from it. The
    // result is false.
    QMessageBox::information(AMessageParent, windowTitle(), QString::fromUtf8(CNotFound));
    return false;
  }
  if (Wrapped)
    Notice->SetText(ADown ? QStringLiteral("Passed the end of the document; searched on from its start.")
                          : QStringLiteral("Passed the start of the document; searched on from its end."));
  return true;
}

std::optional<TTextSearch> TFrmPrincipal::DialogSearch(TFrmFindText *ADialog) {
  TTextSearch Search(ADialog->Options());
  // The error text is passed even when it is empty.
  ADialog->ShowError(Search.ErrorText());
  if (!Search.IsValid()) return std::nullopt;
  // Only a valid search is remembered for Find Next and Previous, including when no editor is
  // open.
  FSearchOptions = Search.Options();
  FSearchDown = ADialog->SearchDown();
  FSearched = true;
  return Search;
}

void TFrmPrincipal::SearchDialogStart(TFrmFindText *ADialog) {
  const std::optional<TTextSearch> Search = DialogSearch(ADialog);
  if (Search && ActiveEditor()) FindInDocument(*Search, FSearchDown, ADialog);
}

void TFrmPrincipal::SearchDialogReplace(TFrmFindText *ADialog) {
  const std::optional<TTextSearch> Search = DialogSearch(ADialog);
  if (!Search || !ActiveEditor()) return;
  // The match selected is replaced, and the next one selected for the next press.
  CurrentEditor()->Memo->ReplaceSelection(*Search, ADialog->ReplaceWith());
  FindInDocument(*Search, FSearchDown, ADialog);
}

void TFrmPrincipal::SearchDialogReplaceAll(TFrmFindText *ADialog) {
  const std::optional<TTextSearch> Search = DialogSearch(ADialog);
  if (!Search || !ActiveEditor()) return;
  const int Count = CurrentEditor()->Memo->ReplaceAll(*Search, ADialog->ReplaceWith());
  QMessageBox::information(ADialog, windowTitle(),
                           Count == 0   ? QString::fromUtf8(CNotFound)
                           : Count == 1 ? QStringLiteral("1 occurrence was replaced.")
                                        : QStringLiteral("%1 occurrences were replaced.").arg(Count));
}

void TFrmPrincipal::UpdateMatchMarks() {
  TCodeMemo *Memo = ActiveEditor() ? CurrentEditor()->Memo : nullptr;
  const TFrmFindText *Dialog = OpenSearchDialog();
  // Marks are taken from the memo that last had them once another page is active, so at most one
  // memo shows marks at a time.
  if (FMarkedMemo && FMarkedMemo != Memo) FMarkedMemo->SetMatchMarks(std::nullopt);
  FMarkedMemo = Memo;
  if (!Memo) return;
  // With no visible dialog, the active memo's marks are cleared.
  Memo->SetMatchMarks(Dialog ? std::optional<TTextSearch>(TTextSearch(Dialog->Options())) : std::nullopt);
}

void TFrmPrincipal::BtnSearchFindInFilesClick() {
  TSearchOptions Options = FSearchOptions;
  if (ActiveEditor()) {
    const QString Text = CurrentEditor()->Memo->SearchTextAtCaret();
    // Text at the caret overrides the remembered text; the other options stay as last chosen.
    if (!Text.isEmpty()) Options.Text = Text;
  }
  // The explorer's root, or the home folder while the explorer shows the whole file system.
  QString Folder = TreeFileExplorer->RootPath().isEmpty() ? QDir::homePath() : TreeFileExplorer->RootPath();
  Folder = QDir::toNativeSeparators(Folder);
  TFrmFindInFiles Dialog(this);
  if (!Dialog.Execute(Options, Folder)) return;
  // The panel opens on a third of the height, the documents keeping the rest.
  if (PnlFindResults->isHidden()) {
    const int Height = SplitterDocuments->height();
    // For a 600 px splitter, the sizes become 400 and 200.
    SplitterDocuments->setSizes({Height - Height / 3, Height / 3});
  }
  PnlFindResults->Start(Folder, Options);
}

void TFrmPrincipal::OpenFileAtLine(const QString &AFileName, int ALine) {
  // Canonical form, so any spelling or link of the path finds the open page, as in PageOfFile.
  const QString Wanted = QFileInfo(AFileName).canonicalFilePath();
  TEditorPage *Found = nullptr;
  for (int Index = 0; Index < MainPages->count() && !Found; ++Index) {
    auto *Page = qobject_cast<TEditorPage *>(MainPages->widget(Index));
    if (Page && Page->EditorForm && !Page->EditorForm->IsNewFile() &&
        QFileInfo(Page->EditorForm->EditorFileName()).canonicalFilePath() == Wanted)
      Found = Page;
  }
  if (Found)
    MainPages->setCurrentWidget(Found);
  else
    EditorOpen(AFileName);
  // ALine is handed unchanged to GotoLine on whichever editor is active once opening returns.
  if (ActiveEditor()) CurrentEditor()->GotoLine(ALine);
}
