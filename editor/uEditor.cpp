#include "editor/uEditor.h"

#include "common/uApplication.h"
#include "common/uTextFile.h"
#include "controls/uCodeMemo.h"
#include "controls/uSaveEncoding.h"
#include "editor/uDocumentLoader.h"
#include "editor/uEditorHost.h"
#include "settings/uSettings.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QAbstractButton>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// The save dialog's filter for each kind, indexed by TVEKFileType.
const char *const CSaveFilters[] = {"VEK Script File (*.src)", "VEK Include File (*.inc)", "VEK Config File (*.cfg)"};

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

// Whether the clipboard holds text, read once each time the clipboard changes: a report goes out
// on every keystroke, and reading the clipboard asks whichever program owns it.
class TClipboardWatch {
public:
  static bool HasText() {
    static const TClipboardWatch Watch;
    return Watch.FHasText;
  }

private:
  TClipboardWatch() {
    QClipboard *Clipboard = QGuiApplication::clipboard();
    FHasText = !Clipboard->text().isEmpty();
    QObject::connect(Clipboard, &QClipboard::dataChanged, Clipboard,
                     [this, Clipboard] { FHasText = !Clipboard->text().isEmpty(); });
  }

  bool FHasText = false;
};

}  // namespace

TFrmEditor::TFrmEditor(QWidget *AOwner) : QWidget(AOwner), Memo(new TCodeMemo(this)), PopupEditor(new QMenu(this)) {
  setObjectName("FrmEditor");
  setWindowTitle(QStringLiteral("Editor"));
  QFont Font(QStringLiteral("Tahoma"), 8);
  setFont(Font);
  Memo->setObjectName("Memo");
  PopupEditor->setObjectName("PopupEditor");
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Memo);
  setFocusProxy(Memo);

  connect(Memo, &TCodeMemo::MemoChange, this, Guarded([this] { MemoChange(); }));
  connect(Memo, &TCodeMemo::MemoStatusChange, this, Guarded([this] { MemoStatusChange(); }));
  connect(Memo, &TCodeMemo::MemoEnter, this, Guarded([this] { MemoStatusChange(); }));
  for (const auto Signal : {&TCodeMemo::MemoActiveLineChange, &TCodeMemo::MemoColumnChange})
    connect(Memo, Signal, this, Guarded([this] { UpdateEditorInfo(); }));
  connect(Memo, &TCodeMemo::MemoSelectionChange, this, Guarded([this] { UpdateEditorInfo(); }));
  connect(Memo, &TCodeMemo::MemoMouseUp, this, [this](Qt::MouseButton AButton, const QPoint &AGlobalPos) {
    RunGuarded([&] { MemoMouseUp(AButton, AGlobalPos); });
  });

  CreateLanguage();
  Settings = std::make_unique<TSettings>();
  // A word list that cannot be read leaves the document plain, as the message says why; the
  // document itself is still made.
  try {
    LoadSettings();
  } catch (const std::exception &Error) {
    TApplication::ShowException(Error);
  }
}

TFrmEditor::~TFrmEditor() = default;

void TFrmEditor::SetFileType(TVEKFileType AFileType) {
  FFileType = AFileType;
  if (FEditorPage) FEditorPage->SetImageIndex(int(AFileType) + 1);
  UpdateScriptWatch();
}

void TFrmEditor::SetEditorFileName(const QString &AFileName) {
  FFileName = AFileName;
  if (FEditorPage) FEditorPage->SetCaption(CustomFileName());
  TVEKFileType Type;
  if (FileTypeOfPath(AFileName, Type)) SetFileType(Type);
}

QString TFrmEditor::CustomFileName() const {
  return Settings->FullNameAtTabs ? FFileName : QFileInfo(FFileName).fileName();
}

void TFrmEditor::NewFile(TVEKFileType AFileType) {
  FIsNewFile = true;
  FEncoding = teAnsi;
  SetEditorFileName(UntitledFileName(AFileType));
}

void TFrmEditor::OpenFile(const QString &AFileName) {
  // Folders, pipes and devices are refused by the read itself.
  if (!QFileInfo::exists(AFileName))
    throw EVekError(QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(AFileName));
  OpenDocument(AFileName, *ReadDocument(AFileName, Memo->TabSize()));
}

void TFrmEditor::OpenDocument(const QString &AFileName, const TLoadedDocument &ADocument) {
  // The text first: a document never carries a file's name without its text.
  try {
    Memo->LoadMemoText(ADocument.Text);
  } catch (const std::bad_alloc &) {
    throw NotEnoughMemoryError(AFileName);
  }
  NameOpened(AFileName, ADocument);
}

void TFrmEditor::NameOpened(const QString &AFileName, const TLoadedDocument &ADocument) {
  FEncoding = ADocument.Encoding;
  FIsNewFile = false;
  SetEditorFileName(AFileName);
  // Told once, here: from now on the document is simply one in the code page.
  if (ADocument.FalseMark)
    TApplication::Tell(this, QStringLiteral("\"%1\" starts with a byte-order mark, but the text after it is not in "
                                            "that encoding. It was read in the 8-bit code page with every byte as it "
                                            "is, mark included, and is saved the same way.")
                                 .arg(QFileInfo(AFileName).fileName()));
  WatchFile(AFileName, ADocument.Stamp);
}

void TFrmEditor::WatchFile(const QString &AFileName, const TDiskStamp &AStamp) {
  FDiskStamp = AStamp;
  TDiskWatch::Instance().Watch(this, AFileName, [this] { RunGuarded([this] { DiskFileChanged(); }); });
}

void TFrmEditor::DiskFileChanged() {
  const TDiskStamp Stamp = TDiskStamp::Of(FFileName);
  // The document's own save, or a change the user has already answered.
  if (Stamp == FDiskStamp) return;
  FDiskStamp = Stamp;
  if (!Stamp.Exists) {
    Memo->SetModified(true);
    return;
  }
  if (!Memo->Modified()) return ReloadFile();
  QMessageBox Question(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                       QStringLiteral("The file \"%1\" was changed by another program.\n\n"
                                      "Reload it and lose the changes made here, or keep the text as it is here?")
                           .arg(FFileName),
                       QMessageBox::Yes | QMessageBox::No, this);
  Question.button(QMessageBox::Yes)->setText(QStringLiteral("Reload"));
  Question.button(QMessageBox::No)->setText(QStringLiteral("Keep my text"));
  Question.setDefaultButton(QMessageBox::No);
  Question.setTextFormat(Qt::PlainText);
  if (Question.exec() == QMessageBox::Yes) ReloadFile();
}

void TFrmEditor::ReloadFile() {
  const int Line = Memo->CurY();
  const int Column = Memo->CurX();
  const int FirstVisible = Memo->firstVisibleLine();
  OpenFile(FFileName);
  Memo->SetCursor(Column, Line);
  Memo->setFirstVisibleLine(FirstVisible);
}

bool TFrmEditor::WriteDocument(const QString &AFileName) {
  QStringList Lines = Memo->Lines();
  // The control always holds one line, even for an empty file; an empty file must stay empty.
  if (Lines.size() == 1 && Lines.constFirst().isEmpty()) Lines.clear();
  // Files read with a mark are written as any other document, in the code page where it fits.
  const std::optional<TTextEncoding> Encoding = ChooseSaveEncoding(this, AFileName, Lines, FEncoding);
  if (!Encoding) return false;
  WriteTextLines(AFileName, Lines, *Encoding);
  WatchFile(AFileName, TDiskStamp::Of(AFileName));
  FEncoding = *Encoding;
  Memo->SetModified(false);
  Memo->ClearModified();
  MemoStatusChange();
  emit FileWritten(AFileName);
  return true;
}

bool TFrmEditor::SaveFile() {
  // A document that never had a usable name is named first.
  if (FIsNewFile || FFileName.isEmpty()) return SaveFileAs();
  return WriteDocument(FFileName);
}

bool TFrmEditor::SaveFileAs() {
  QFileDialog Dialog(this, QStringLiteral("Save as.."));
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setNameFilter(QLatin1String(CSaveFilters[FFileType]));
  Dialog.selectFile(FFileName);
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
  // Named only once written: a declined question or a failed write leaves the document as it was.
  const QString FileName = Dialog.selectedFiles().constFirst();
  if (!WriteDocument(FileName)) return false;
  FIsNewFile = false;
  SetEditorFileName(FileName);
  return true;
}

bool TFrmEditor::FormCanClose() {
  if (!Memo->Modified()) return true;
  const auto Answer =
      TApplication::Ask(this, QStringLiteral("Save the changes to %1?").arg(QFileInfo(FFileName).fileName()),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (Answer == QMessageBox::No) return true;
  if (Answer != QMessageBox::Yes) return false;
  // A save that fails keeps the document open; the other pages of a closing window still get
  // their turn, so the error is shown here rather than ending the whole close.
  try {
    return SaveFile() && !Memo->Modified();
  } catch (const std::exception &Error) {
    TApplication::ShowException(Error);
    return false;
  }
}

void TFrmEditor::closeEvent(QCloseEvent *AEvent) {
  if (!FormCanClose()) {
    AEvent->ignore();
    return;
  }
  AEvent->accept();
  FormClose();
}

void TFrmEditor::FormClose() {
  if (FEditorPage) FEditorPage->Release();
}

void TFrmEditor::showEvent(QShowEvent *AEvent) {
  QWidget::showEvent(AEvent);
  UpdateEditorInfo();
}

void TFrmEditor::SelectAll() { Memo->SelectAll(); }

void TFrmEditor::DeleteText() { Memo->DeleteSelection(); }

void TFrmEditor::Cut() {
  if (Memo->CanCopy()) Memo->CutToClipBoard();
}

void TFrmEditor::Copy() {
  if (Memo->CanCopy()) Memo->CopyToClipBoard();
}

void TFrmEditor::Undo() {
  if (Memo->CanUndo()) Memo->Undo();
}

void TFrmEditor::Redo() {
  if (Memo->CanRedo()) Memo->Redo();
}

void TFrmEditor::Paste(TPastePosition APosition) {
  if (!Memo->CanPaste()) return;
  switch (APosition) {
    case ppCurrent: Memo->PasteFromClipBoard(); break;
    case ppBegin: Memo->SetText(ClipboardText() + Memo->Text()); break;
    case ppEnd: Memo->SetText(Memo->Text() + ClipboardText()); break;
  }
}

void TFrmEditor::UpdateEditorInfo() {
  TEditorInfo Info;
  Info.CursorLine = Memo->CurY() + 1;
  Info.CursorColumn = Memo->CurX() + 1;
  Info.Modified = Memo->Modified();
  Info.ButtonSave = Info.Modified;
  // The selection's extent, not its text: building the text of a large selection on every
  // caret move would cost far more than the report is worth.
  const bool Selected = Memo->hasSelectedText();
  Info.ButtonCut = Selected;
  Info.ButtonCopy = Selected;
  Info.ButtonDelete = Selected;
  Info.ButtonPaste = TClipboardWatch::HasText();
  Info.Encoding = EncodingName(FEncoding);
  // No repaint here: the control repaints what changed, and a report goes out several times a
  // keystroke.
  if (FOnInfoChanged) FOnInfoChanged(Info);
}

void TFrmEditor::MemoChange() { UpdateEditorInfo(); }

void TFrmEditor::MemoStatusChange() { UpdateEditorInfo(); }

void TFrmEditor::MemoMouseUp(Qt::MouseButton AButton, const QPoint &AGlobalPos) {
  if (AButton == Qt::RightButton && !PopupEditor->isEmpty()) PopupEditor->popup(AGlobalPos);
}
