// The main window's document tabs: creating pages, finding the active editor, closing pages, and
// showing the active editor's state.

#include "shell/uPrincipal.h"

#include "common/uApplication.h"
#include "controls/uCodeMemo.h"
#include "controls/uIconTable.h"
#include "controls/uRibbon.h"
#include "controls/uStatusBar.h"
#include "editor/uBookmark.h"
#include "editor/uEditor.h"
#include "editor/uGotoLine.h"
#include "shell/uEditorPage.h"
#include "shell/uHelp.h"
#include "shell/uPageOpening.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

namespace {

// Status bar panel for the encoding; panels 0, 1 and 2 hold the line, the column and the modified
// flag.
constexpr int CEncodingPanel = 4;

// Pads to a minimum of four digits, so 7 becomes "0007" and 12345 stays "12345".
QString FourDigits(int AValue) { return QStringLiteral("%1").arg(AValue, 4, 10, QLatin1Char('0')); }

}  // namespace

// Null when no tab is open or the current tab is not a TEditorPage.
TEditorPage *TFrmPrincipal::ActivePage() const { return qobject_cast<TEditorPage *>(MainPages->currentWidget()); }

bool TFrmPrincipal::ActiveEditor() const {
  const TEditorPage *Page = ActivePage();
  // True only for a page that holds an editor; a help page or no page gives false.
  return Page && Page->EditorForm;
}

bool TFrmPrincipal::ActiveHelp() const {
  const TEditorPage *Page = ActivePage();
  return Page && Page->HelpForm;
}

TFrmEditor *TFrmPrincipal::CurrentEditor() const {
  // Callers check ActiveEditor first, because calling this without an editor page throws instead
  // of returning null.
  if (!ActiveEditor()) throw EVekError(QStringLiteral("Error: uPrincipal:CurrentEditor"));
  return ActivePage()->EditorForm;
}

void TFrmPrincipal::EditorNew(TVEKFileType AFileType) { AttachEditorPage(TEditorPage::CreateNew(MainPages, AFileType)); }

void TFrmPrincipal::EditorOpen(const QString &AFileName) {
  // For a file that is already open, its tab is activated and the file still moves up in the
  // recent list.
  if (TEditorPage *Open = PageOfFile(AFileName)) {
    MainPages->setCurrentWidget(Open);
    FRecentFiles.Add(QFileInfo(AFileName).absoluteFilePath());
    return;
  }
  FRecentFiles.Add(QFileInfo(AFileName).absoluteFilePath());
  // Smaller files load at once. Files at or above CBackgroundBytes go to a TPageOpening, whose
  // page is attached only when Opened reports it. A missing file has size 0 and so takes the
  // direct path.
  if (QFileInfo(AFileName).size() < TPageOpening::CBackgroundBytes) {
    AttachEditorPage(TEditorPage::CreateOpen(MainPages, AFileName));
    return;
  }
  auto *Opening = new TPageOpening(MainPages, MainStatusBar, AFileName, this);
  connect(Opening, &TPageOpening::Opened, this, [this](TEditorPage *APage) { AttachEditorPage(APage); });
}

TEditorPage *TFrmPrincipal::PageOfFile(const QString &AFileName) const {
  // Links resolved and the folder spelled one way, so every name of a file finds its page.
  const QString File = QFileInfo(AFileName).canonicalFilePath();
  // canonicalFilePath is empty for a file that does not exist, so such a name never matches an
  // open page.
  if (File.isEmpty()) return nullptr;
  for (int Index = 0; Index < MainPages->count(); ++Index) {
    auto *Page = qobject_cast<TEditorPage *>(MainPages->widget(Index));
    // New unsaved documents have no file name to compare, so they are skipped.
    if (Page && Page->EditorForm && !Page->EditorForm->IsNewFile() &&
        QFileInfo(Page->EditorForm->EditorFileName()).canonicalFilePath() == File)
      return Page;
  }
  return nullptr;
}

void TFrmPrincipal::OpenHandedOverFiles(const QStringList &AFileNames) {
  // Only the minimized bit is cleared, so a maximized window stays maximized while it is brought
  // forward for the files.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  OpenFiles(AFileNames);
}

void TFrmPrincipal::OpenFiles(const QStringList &AFileNames) {
  // Each name is made absolute before opening, so a relative name resolves against the current
  // directory.
  for (const QString &FileName : AFileNames) RunGuarded([&] { EditorOpen(QFileInfo(FileName).absoluteFilePath()); });
}

// Wires a new page to the window. Its info changes reach the status bar, its popup menu is filled,
// its definition requests trigger the ribbon action, and every file it writes joins the recent
// list.
void TFrmPrincipal::AttachEditorPage(TEditorPage *APage) {
  APage->SetOnEditorInfoChanged([this](const TEditorInfo &AEditorInfo) { EditorInfoChanged(AEditorInfo); });
  FillEditorMenu(APage->EditorForm->PopupEditor);
  connect(APage->EditorForm, &TFrmEditor::DefinitionWanted, this, [this] { BtnSearchGoToDefinition->trigger(); });
  connect(APage->EditorForm, &TFrmEditor::FileWritten, this,
          [this](const QString &AFileName) { FRecentFiles.Add(QFileInfo(AFileName).absoluteFilePath()); });
  // The page became the active one before it could report to the window.
  if (APage == ActivePage()) MainPagesChange();
}

void TFrmPrincipal::BtnSearchGoToLineClick() {
  if (!ActiveEditor()) return;
  TFrmEditor *Editor = CurrentEditor();
  const TCodeMemo *Memo = Editor->Memo;
  // CurY counts from 0, but the dialog works with lines counted from 1.
  int Line = Memo->CurY() + 1;
  // A document with no text at all has no line to go to.
  const int MaxLines = Memo->LineCount() == 1 && Memo->Line(0).isEmpty() ? 0 : Memo->LineCount();
  TFrmGotoLine Dialog(this);
  if (Dialog.Execute(Line, MaxLines)) Editor->GotoLine(Line);
}

void TFrmPrincipal::BtnSearchSaveBookmarkClick() {
  if (!ActiveEditor()) return;
  TFrmEditor *Editor = CurrentEditor();
  QString Name;
  TFrmBookmark Dialog(this);
  // The trimmed text of the caret's line is handed to the dialog, and a bookmark is saved only if
  // the dialog is accepted.
  if (Dialog.Execute(Name, TrimText(Editor->Memo->Line(Editor->Memo->CurY())))) Editor->SaveBookmark(Name);
}

void TFrmPrincipal::BtnSearchBookmarksGetData() {
  // The menu is rebuilt each time it asks for data, so its entries follow the current editor's
  // markers. Without an editor it stays empty.
  BtnSearchGoToBookmark->clear();
  if (!ActiveEditor()) return;
  const TCodeMemo *Memo = CurrentEditor()->Memo;
  // The name as typed ("&" is no mnemonic here), and the line as the user counts it in the column
  // a menu keeps for shortcuts.
  for (int Marker = 0; Marker < Memo->MarkerCount(); ++Marker) {
    QString Name = Memo->MarkerDisplayName(Marker);
    // A marker named "A&B" on line index 9 gives "A&&B\tLine 10".
    const QString Text = Name.replace(u'&', QStringLiteral("&&")) + QStringLiteral("\tLine ") +
                         QString::number(Memo->MarkerLine(Marker) + 1);
    connect(BtnSearchGoToBookmark->addAction(Text), &QAction::triggered, this,
            Guarded([this, Marker] { BtnSearchBookmarksClick(Marker); }));
  }
}

void TFrmPrincipal::BtnSearchBookmarksClick(int AMarker) {
  if (ActiveEditor()) CurrentEditor()->LoadBookmark(AMarker);
}

// The help page is created inside MainPages and is not passed through AttachEditorPage.
void TFrmPrincipal::MainRibbonHelpButtonClick() { TEditorPage::CreateHelp(MainPages); }

bool TFrmPrincipal::MainPagesCanClose() { return ClosePage(ActivePage()); }

bool TFrmPrincipal::ClosePage(TEditorPage *APage) {
  // A page with neither form, or whose form refuses, stays open. Deleting the page takes its tab
  // away.
  const bool CanClose = APage && ((APage->EditorForm && APage->EditorForm->FormCanClose()) ||
                                  (APage->HelpForm && APage->HelpForm->FormCanClose()));
  if (CanClose) delete APage;
  return CanClose;
}

void TFrmPrincipal::MainPagesChange() {
  // The window shows the active page's state at once rather than when that page next reports,
  // and the page takes the keys.
  TEditorPage *Page = ActivePage();
  // A help page takes Alt+Left for its own Back.
  BtnSearchGoBack->setEnabled(!Page || !Page->HelpForm);
  if (Page && Page->EditorForm) {
    // The editor reports through the callback set in AttachEditorPage, which ends in
    // EditorInfoChanged.
    Page->EditorForm->UpdateEditorInfo();
  } else {
    // A help page or no page: nothing to edit, no position.
    TEditorInfo Nothing;
    // The other fields keep their TEditorInfo defaults, and the status bar shows "L: 0000" and "C:
    // 0000".
    Nothing.CursorLine = 0;
    Nothing.CursorColumn = 0;
    EditorInfoChanged(Nothing);
  }
  // The open search dialog's matches are marked in the page now shown.
  UpdateMatchMarks();
  if (!Page) return;
  // A question asked on the way (save the closing page?) took the window's activation with it.
  if (isVisible() && !isActiveWindow()) activateWindow();
  if (Page->EditorForm)
    Page->EditorForm->setFocus();
  else if (Page->HelpForm)
    Page->HelpForm->setFocus();
}

void TFrmPrincipal::EditorInfoChanged(const TEditorInfo &AEditorInfo) {
  MainStatusBar->Panel(0)->SetText(QStringLiteral("L: ") + FourDigits(AEditorInfo.CursorLine));
  MainStatusBar->Panel(1)->SetText(QStringLiteral("C: ") + FourDigits(AEditorInfo.CursorColumn));
  // The modified panel is hidden rather than blanked when the document is unchanged.
  MainStatusBar->Panel(2)->setVisible(AEditorInfo.Modified);
  MainStatusBar->Panel(CEncodingPanel)->SetText(AEditorInfo.Encoding);
  BtnFileSave->setEnabled(AEditorInfo.ButtonSave);
  BtnEditCut->setEnabled(AEditorInfo.ButtonCut);
  BtnEditCopy->setEnabled(AEditorInfo.ButtonCopy);
  BtnEditPaste->setEnabled(AEditorInfo.ButtonPaste);
  // Both paste buttons follow the same flag.
  BtnEditPasteAtCurrentPosition->setEnabled(AEditorInfo.ButtonPaste);
  BtnEditDelete->setEnabled(AEditorInfo.ButtonDelete);
}

bool TFrmPrincipal::FormCloseQuery() {
  ClosePages(nullptr);
  // The window closes only if no page is left after the attempt, so one refusing page keeps it
  // open.
  return MainPages->count() == 0;
}

void TFrmPrincipal::ClosePages(const TEditorPage *AKeep) {
  // Every page is asked once, from the last to the first; a page that refuses stays.
  for (int Index = MainPages->count() - 1; Index >= 0; --Index) {
    auto *Page = qobject_cast<TEditorPage *>(MainPages->widget(Index));
    if (!Page || Page == AKeep) continue;
    if (Page->EditorForm)
      Page->EditorForm->close();
    else if (Page->HelpForm)
      Page->HelpForm->close();
  }
}

void TFrmPrincipal::BtnPageCloseOthersClick() {
  if (TEditorPage *Keep = ActivePage()) ClosePages(Keep);
}

void TFrmPrincipal::BtnPageCopyPathClick() {
  if (!ActiveEditor() || CurrentEditor()->IsNewFile()) return;
  QGuiApplication::clipboard()->setText(
      QDir::toNativeSeparators(QFileInfo(CurrentEditor()->EditorFileName()).absoluteFilePath()));
}

void TFrmPrincipal::PopupTabGetData() {
  // Closing the others needs more than one page, and copying a path needs an editor with a saved
  // file.
  BtnPageCloseOthers->setEnabled(MainPages->count() > 1);
  BtnPageCopyPath->setEnabled(ActiveEditor() && !CurrentEditor()->IsNewFile());
}

void TFrmPrincipal::BtnRecentFilesGetData() {
  // The entries of the last opening go with their pane's buttons, which are replaced here.
  const QList<QAction *> Old = FRecentActions;
  FRecentActions.clear();
  QStringList Folders;
  for (const QString &FileName : FRecentFiles.Files()) {
    const QFileInfo File(FileName);
    auto *Entry = new QAction(File.fileName(), this);
    TVEKFileType Type;
    // The icon index is the type plus one; a file of unknown type gets no icon.
    if (FileTypeOfPath(FileName, Type)) Entry->setIcon(TIconTable::Icon(int(Type) + 1));
    Entry->setToolTip(QDir::toNativeSeparators(FileName));
    connect(Entry, &QAction::triggered, this, Guarded([this, FileName] { BtnRecentFilesClick(FileName); }));
    FRecentActions.append(Entry);
    // One folder per action, in the same order, for the pane beside each entry.
    Folders.append(QDir::toNativeSeparators(File.absolutePath()));
  }
  MainRibbon->ApplicationMenu()->SetExtraPaneActions(FRecentActions, Folders);
  qDeleteAll(Old);
}

void TFrmPrincipal::BtnRecentFilesClick(const QString &AFileName) {
  MainRibbon->ApplicationMenu()->close();
  // A vanished file is dropped from the list and reported through the thrown error, and it is not
  // opened.
  if (!QFileInfo::exists(AFileName)) {
    FRecentFiles.Remove(AFileName);
    throw EVekError(QStringLiteral("The file \"%1\" no longer exists. It has been removed from the recent files.")
                        .arg(QDir::toNativeSeparators(AFileName)));
  }
  EditorOpen(AFileName);
}

void TFrmPrincipal::BtnFileCloseClick() { MainPagesCanClose(); }

void TFrmPrincipal::BtnPageNextClick() {
  // Moves forward and wraps from the last tab to the first.
  if (MainPages->count() > 0) MainPages->setCurrentIndex((MainPages->currentIndex() + 1) % MainPages->count());
}

void TFrmPrincipal::BtnPagePreviousClick() {
  const int Count = MainPages->count();
  // Adding Count keeps the modulo non-negative. From index 0 with 3 tabs, (0 + 3 - 1) % 3 gives 2,
  // the last tab.
  if (Count > 0) MainPages->setCurrentIndex((MainPages->currentIndex() + Count - 1) % Count);
}

void TFrmPrincipal::FillPagesList(QMenu *AMenu) {
  AMenu->clear();
  for (int Index = 0; Index < MainPages->count(); ++Index) {
    QAction *Entry = AMenu->addAction(MainPages->tabIcon(Index), MainPages->tabText(Index));
    Entry->setCheckable(true);
    Entry->setChecked(Index == MainPages->currentIndex());
    // Index is captured when the menu is filled; the menu is cleared and rebuilt on every fill.
    connect(Entry, &QAction::triggered, MainPages, Guarded([this, Index] { MainPages->setCurrentIndex(Index); }));
  }
}

void TFrmPrincipal::BtnFileNewSRCClick() { EditorNew(pftScript); }

void TFrmPrincipal::BtnFileNewINCClick() { EditorNew(pftInclude); }

void TFrmPrincipal::BtnFileNewCFGClick() { EditorNew(pftConfig); }

void TFrmPrincipal::BtnFileOpenClick() {
  QFileDialog Dialog(this, QStringLiteral("Select a file to open"));
  // Qt's own dialog, read-only, for one existing file, listing only .src, .inc and .cfg files.
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setOption(QFileDialog::ReadOnly);
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Dialog.setFileMode(QFileDialog::ExistingFile);
  Dialog.setNameFilter(QStringLiteral("VEK Files (*.src *.inc *.cfg)"));
  if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
    EditorOpen(Dialog.selectedFiles().constFirst());
}
