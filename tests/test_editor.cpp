/*
 * Drives the main window and its editor pages through opening, saving, encodings, close questions,
 * the status bar and help pages, and checks what ends up on disk. init gives each test a fresh
 * temporary folder as the application folder, so Config and Help are looked up there. The window
 * is only built on the first Window() call, which lets a test put settings or odd files in place
 * before it exists. TModalScript answers dialogs step by step in the order the steps are given,
 * while TMessageBoxAnswerer answers every message box with one button; both keep the texts shown
 * for comparison. cleanup marks every page unmodified before destroying the window, so no close
 * question is left unanswered.
 */
#include "common/uApplication.h"
#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "controls/uCodeMemo.h"
#include "controls/uStatusBar.h"
#include "editor/uEditor.h"
#include "settings/uSettings.h"
#include "shell/uEditorPage.h"
#include "shell/uHelp.h"
#include "shell/uPrincipal.h"
#include "tests/uTestHelpers.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <memory>
#include <sys/stat.h>

namespace {

// This is the reason given for a fifo, a link to /dev/zero and a settings file that is a fifo; it
// follows "Cannot open file ..." in the message.
const QString CNotRegular = QStringLiteral(
    "It is not a regular file but a pipe, a device or a socket, which this program neither reads nor replaces.");

}  // namespace

class TTestEditor : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<QTemporaryDir> FDir;
  std::unique_ptr<TFrmPrincipal> FWindow;

  QString Path(const QString &AName) const { return FDir->filePath(AName); }
  // Building the window reads the settings from the application folder, which is why tests call
  // WriteSettings before their first Window() call.
  TFrmPrincipal *Window() {
    if (!FWindow) {
      FWindow = std::make_unique<TFrmPrincipal>();
      FWindow->ShowStored();
    }
    return FWindow.get();
  }
  // qobject_cast gives null for a tab that is not a TEditorPage.
  TEditorPage *Page(int AIndex) { return qobject_cast<TEditorPage *>(Window()->MainPages->widget(AIndex)); }
  TFrmEditor *OpenInWindow(const QString &AFileName) {
    Window()->EditorOpen(AFileName);
    return Window()->CurrentEditor();
  }
  static void Type(TFrmEditor *AEditor, const QString &AText) { AEditor->Memo->InsertText(AText); }
  // Config is created first, since a fresh test folder has none.
  void WriteSettings(const QByteArray &ABytes) {
    QVERIFY(QDir(FDir->path()).mkpath("Config"));
    QVERIFY(WriteBytes(Path("Config/" + SettingsFileName), ABytes));
  }

private slots:
  void init() {
    FDir = std::make_unique<QTemporaryDir>();
    SetAppDir(FDir->path());
  }
  void cleanup() {
    if (FWindow) {
      // Close without questions: nothing is modified any more.
      for (int Index = 0; Index < FWindow->MainPages->count(); ++Index)
        if (Page(Index)->EditorForm) Page(Index)->EditorForm->Memo->SetModified(false);
      FWindow.reset();
    }
    SetAppDir(QString());
    FDir.reset();
  }

  void TypeFromExtension_data();
  void TypeFromExtension();
  void NewDocumentsAreUntitled();
  void SaveAsChangesTypeByExtension_data();
  void SaveAsChangesTypeByExtension();
  void SaveAsAsksBeforeReplacing();
  void PasteAtBeginAndEnd_data();
  void PasteAtBeginAndEnd();
  void TabsBecomeSpaces();
  void Utf8FileIsSavedInTheCodePage();
  void OpenAndSaveKeepTheFilesForm_data();
  void OpenAndSaveKeepTheFilesForm();
  void EmptyDocumentSavesAnEmptyFile();
  void EveryByteRoundTrips();
  void ModifiedSurvivesUndo();
  void ClosePrompt_data();
  void ClosePrompt();
  void ClosingTheWindowAsksEveryPageOnce();
  void ActivationAfterClosingATab();
  void ClosingTheLastTabResetsTheStatusBar();
  void StatusBarFollowsTheCaret();
  void FailedSaveKeepsOldFileAndModified();
  void FailedSaveAsKeepsTheOldName_data();
  void FailedSaveAsKeepsTheOldName();
  void TextOutsideTheCodePage_data();
  void TextOutsideTheCodePage();
  void UnopenablePathsLeaveNoTab_data();
  void UnopenablePathsLeaveNoTab();
  void NamesInMessagesArePlainText();
  void UnreadableSettingsAreToldOnceAndKept();
  void HelpPages();
  void FullPathCaptions();
  void LargeFileOpensAtTheLeftEdge();
};

// Image indexes 1, 2 and 3 go with script, include and config. An unknown extension, or none,
// opens as a script without an icon. Letter case is ignored, and only the part after the last dot
// counts.
void TTestEditor::TypeFromExtension_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("image");
  QTest::newRow("script") << "a.src" << int(pftScript) << 1;
  QTest::newRow("include, upper case") << "b.INC" << int(pftInclude) << 2;
  QTest::newRow("config, mixed case") << "c.Cfg" << int(pftConfig) << 3;
  QTest::newRow("other extension: no icon") << "d.txt" << int(pftScript) << -1;
  QTest::newRow("no extension: no icon") << "makefile" << int(pftScript) << -1;
  QTest::newRow("last dot counts") << "e.src.inc" << int(pftInclude) << 2;
}

void TTestEditor::TypeFromExtension() {
  QFETCH(QString, name);
  QFETCH(int, type);
  QFETCH(int, image);
  QVERIFY(WriteBytes(Path(name), "x\r\n"));
  TFrmEditor *Editor = OpenInWindow(Path(name));
  QCOMPARE(int(Editor->FileType()), type);
  QCOMPARE(static_cast<TEditorPage *>(Editor->EditorPage())->ImageIndex(), image);
  // The tab shows the bare name, and a freshly opened file is not modified.
  QCOMPARE(Window()->MainPages->tabText(Window()->MainPages->currentIndex()), name);
  QCOMPARE(Editor->EditorFileName(), Path(name));
  QVERIFY(!Editor->Memo->Modified());
}

void TTestEditor::NewDocumentsAreUntitled() {
  Window()->EditorNew(pftScript);
  Window()->EditorNew(pftScript);
  Window()->EditorNew(pftConfig);
  QCOMPARE(Window()->MainPages->count(), 3);
  // Both new scripts are called untitled.src: new names are not numbered.
  QCOMPARE(Window()->MainPages->tabText(0), QStringLiteral("untitled.src"));
  QCOMPARE(Window()->MainPages->tabText(1), QStringLiteral("untitled.src"));
  QCOMPARE(Window()->MainPages->tabText(2), QStringLiteral("untitled.cfg"));
  QCOMPARE(Page(2)->ImageIndex(), 3);
  QCOMPARE(Window()->MainPages->currentIndex(), 2);
  TFrmEditor *Editor = Window()->CurrentEditor();
  QVERIFY(Editor->IsNewFile());
  // A new document holds one empty line, which Text() reports as a single CRLF.
  QCOMPARE(Editor->Memo->LineCount(), 1);
  QCOMPARE(Editor->Memo->Text(), QStringLiteral("\r\n"));

  // Saving a document that was never saved asks for a name.
  Type(Editor, "key value");
  TModalScript Script;
  // A document that was never saved asks for a name even on a plain save; the script answers the
  // file dialog with server.cfg.
  Script.Then(Script.Choose(Path("server.cfg")));
  QVERIFY(Editor->SaveFile());
  QVERIFY(Script.Done());
  QCOMPARE(Editor->EditorFileName(), Path("server.cfg"));
  QCOMPARE(ReadBytes(Path("server.cfg")), QByteArray("key value\r\n"));
  QVERIFY(!Editor->IsNewFile());
  QCOMPARE(Window()->MainPages->tabText(2), QStringLiteral("server.cfg"));
}

// Saving as .src turns an include into a script. An unknown extension, or none, keeps the include
// type and icon, and no extension is added to a bare name.
void TTestEditor::SaveAsChangesTypeByExtension_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("image");
  QTest::newRow("to script") << "saved.src" << int(pftScript) << 1;
  QTest::newRow("text keeps include") << "saved.txt" << int(pftInclude) << 2;
  QTest::newRow("no extension added") << "saved" << int(pftInclude) << 2;
}

void TTestEditor::SaveAsChangesTypeByExtension() {
  QFETCH(QString, name);
  QFETCH(int, type);
  QFETCH(int, image);
  Window()->EditorNew(pftInclude);
  TFrmEditor *Editor = Window()->CurrentEditor();
  Type(Editor, "include body");
  TModalScript Script;
  Script.Then(Script.Choose(Path(name)));
  QVERIFY(Editor->SaveFileAs());
  QVERIFY(Script.Unexpected.isEmpty());
  QCOMPARE(ReadBytes(Path(name)), QByteArray("include body\r\n"));
  QCOMPARE(int(Editor->FileType()), type);
  QCOMPARE(static_cast<TEditorPage *>(Editor->EditorPage())->ImageIndex(), image);
  QCOMPARE(static_cast<TEditorPage *>(Editor->EditorPage())->Caption(), name);
  QVERIFY(!Editor->Memo->Modified());
  // Save As leaves the document unmodified and with an empty undo history.
  QVERIFY(!Editor->Memo->CanUndo());
}

void TTestEditor::SaveAsAsksBeforeReplacing() {
  QVERIFY(WriteBytes(Path("old.src"), "keep\r\n"));
  Window()->EditorNew(pftScript);
  TFrmEditor *Editor = Window()->CurrentEditor();
  Type(Editor, "new");
  {
    TModalScript Script;
    // Choosing an existing file asks whether to replace it. After No comes one more dialog,
    // cancelled here, and SaveFileAs returns false with the old file untouched.
    Script.Then(Script.Choose(Path("old.src"))).Then(Script.Press(QMessageBox::No)).Then(Script.Cancel());
    QVERIFY(!Editor->SaveFileAs());
    QVERIFY(Script.Done());
    QVERIFY(Script.Unexpected.isEmpty());
    QCOMPARE(ReadBytes(Path("old.src")), QByteArray("keep\r\n"));
    QVERIFY(Editor->Memo->Modified());
  }
  TModalScript Script;
  Script.Then(Script.Choose(Path("old.src"))).Then(Script.Press(QMessageBox::Yes));
  QVERIFY(Editor->SaveFileAs());
  QCOMPARE(ReadBytes(Path("old.src")), QByteArray("new\r\n"));
}

void TTestEditor::PasteAtBeginAndEnd_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("expected");
  // ppBegin inserts at the very start, so "x" joins the first line as "xa". ppEnd puts the text on
  // a new line after the last one and ends it with CRLF.
  QTest::newRow("begin joins the first line") << int(ppBegin) << "x" << "xa\r\nb\r\n";
  QTest::newRow("end starts a new line") << int(ppEnd) << "x" << "a\r\nb\r\nx\r\n";
  QTest::newRow("begin with a line break") << int(ppBegin) << "x\r\n" << "x\r\na\r\nb\r\n";
  // An empty clipboard leaves the text as it was, yet the test below still expects the document to
  // count as modified.
  QTest::newRow("nothing to paste") << int(ppEnd) << "" << "a\r\nb\r\n";
}

void TTestEditor::PasteAtBeginAndEnd() {
  QFETCH(int, position);
  QFETCH(QString, clipboard);
  QFETCH(QString, expected);
  QVERIFY(WriteBytes(Path("p.src"), "a\r\nb\r\n"));
  TFrmEditor *Editor = OpenInWindow(Path("p.src"));
  Editor->Memo->SetCursor(1, 1);
  QGuiApplication::clipboard()->setText(clipboard);
  Editor->Paste(TPastePosition(position));
  QCOMPARE(Editor->Memo->Text(), expected);
  QCOMPARE(Editor->Memo->CurX(), 0);
  QCOMPARE(Editor->Memo->CurY(), 0);
  QVERIFY(Editor->Memo->Modified());
}

void TTestEditor::TabsBecomeSpaces() {
  // The settings are written before the window exists. With TabSize=4 one tab becomes four spaces
  // on opening and two become eight, and the save writes those spaces.
  WriteSettings("[EDITOR]\r\nTabSize=4\r\n");
  QVERIFY(WriteBytes(Path("t.src"), "\tif(x)\r\n\t\ty := 1;\r\n"));
  TFrmEditor *Editor = OpenInWindow(Path("t.src"));
  QCOMPARE(Editor->Memo->Line(1), QStringLiteral("        y := 1;"));
  Type(Editor, "");
  QVERIFY(Editor->SaveFile());
  QCOMPARE(ReadBytes(Path("t.src")), QByteArray("    if(x)\r\n        y := 1;\r\n"));
}

void TTestEditor::Utf8FileIsSavedInTheCodePage() {
  // The file is UTF-8 with a mark, LF breaks and no final break. The save drops the mark, writes
  // CRLF after every line and puts each non-ASCII character as a single code-page byte.
  QVERIFY(WriteBytes(Path("u.inc"), "\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x82\xAC\nlast"));
  TFrmEditor *Editor = OpenInWindow(Path("u.inc"));
  QCOMPARE(Editor->Memo->Line(0), QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"));
  QVERIFY(Editor->SaveFile());
  QCOMPARE(ReadBytes(Path("u.inc")), QByteArray("caf\xE9 \x80\r\nlast\r\n"));
}

void TTestEditor::OpenAndSaveKeepTheFilesForm_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("lines");
  // encoding and savedEncoding are the texts of the status bar's encoding panel before and after
  // the save; notice tells whether opening shows a message.
  QTest::addColumn<QString>("encoding");
  QTest::addColumn<QByteArray>("saved");
  QTest::addColumn<QString>("savedEncoding");
  QTest::addColumn<bool>("notice");
  const QString Cafe = QString::fromUtf8("caf\xc3\xa9");
  QByteArray Utf16LE("\xFF\xFE", 2), Utf16BE("\xFE\xFF", 2);
  // The UTF-16 forms of "café" plus CRLF are built by hand after their marks: low byte first for
  // little endian, high byte first for big endian.
  for (const QChar C : Cafe + "\r\n") {
    Utf16LE.append(char(C.unicode() & 0xFF)).append(char(C.unicode() >> 8));
    Utf16BE.append(char(C.unicode() >> 8)).append(char(C.unicode() & 0xFF));
  }
  // Neither the a-umlaut nor the alpha may come out in the code page, and the alpha would ask.
  const QByteArray Utf8("Ver\xC3\xA4ndern \xCE\xB1\r\nzwei\r\n");
  QTest::newRow("ascii only") << QByteArray("key value\r\n") << QStringList({"key value"}) << "ANSI"
                              << QByteArray("key value\r\n") << "ANSI" << false;
  QTest::newRow("code page e-acute") << QByteArray("caf\xE9\r\n") << QStringList({Cafe}) << "ANSI"
                                     << QByteArray("caf\xE9\r\n") << "ANSI" << false;
  // UTF-8 without a mark is kept as UTF-8: the bytes come back unchanged and the alpha causes no
  // question.
  QTest::newRow("utf-8 without mark stays as it was")
      << Utf8 << QStringList({QString::fromUtf8("Ver\xc3\xa4ndern \xce\xb1"), "zwei"}) << "UTF-8" << Utf8 << "UTF-8" << false;
  QTest::newRow("utf-8 mark, saved in the code page") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\r\n")
                                                      << QStringList({Cafe}) << "UTF-8 BOM" << QByteArray("caf\xE9\r\n")
                                                      << "ANSI" << false;
  // The bytes after this UTF-8 mark are not UTF-8, so the whole file is read in the code page. The
  // three mark bytes become three characters in front of "café" and are written back as they were.
  QTest::newRow("code page after a mark keeps every byte")
      << QByteArray("\xEF\xBB\xBF" "caf\xE9\r\n") << QStringList({QString::fromUtf8("\xc3\xaf\xc2\xbb\xc2\xbf") + Cafe})
      << "ANSI" << QByteArray("\xEF\xBB\xBF" "caf\xE9\r\n") << "ANSI" << true;
  QTest::newRow("code page after a utf-16 mark keeps every byte")
      << QByteArray("\xFF\xFE" "caf\xE9\r\n") << QStringList({QString::fromUtf8("\xc3\xbf\xc3\xbe") + Cafe})
      << "ANSI" << QByteArray("\xFF\xFE" "caf\xE9\r\n") << "ANSI" << true;
  QTest::newRow("utf-16 le, saved in the code page") << Utf16LE << QStringList({Cafe}) << "UTF-16"
                                                     << QByteArray("caf\xE9\r\n") << "ANSI" << false;
  QTest::newRow("utf-16 be, saved in the code page") << Utf16BE << QStringList({Cafe}) << "UTF-16"
                                                     << QByteArray("caf\xE9\r\n") << "ANSI" << false;
  QTest::newRow("empty file stays empty") << QByteArray() << QStringList({""}) << "ANSI" << QByteArray() << "ANSI" << false;
  // A file holding only one line break opens as one empty line, which counts as no text and saves
  // as an empty file; two breaks are kept.
  QTest::newRow("one empty line holds no text") << QByteArray("\r\n") << QStringList({""}) << "ANSI" << QByteArray()
                                                << "ANSI" << false;
  QTest::newRow("two empty lines keep their breaks") << QByteArray("\r\n\r\n") << QStringList({"", ""}) << "ANSI"
                                                     << QByteArray("\r\n\r\n") << "ANSI" << false;
}

void TTestEditor::OpenAndSaveKeepTheFilesForm() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, lines);
  QFETCH(QString, encoding);
  QFETCH(QByteArray, saved);
  QFETCH(QString, savedEncoding);
  QFETCH(bool, notice);
  QVERIFY(WriteBytes(Path("e.src"), bytes));
  TFrmEditor *Editor = nullptr;
  {
    // A mark that the bytes after it do not follow is told once, when the file is opened.
    TMessageBoxAnswerer Told;
    // Told lives only in this block, so it catches just the messages of the open.
    Editor = OpenInWindow(Path("e.src"));
    QCOMPARE(Told.Texts.size(), notice ? 1 : 0);
    if (notice) QVERIFY2(Told.Texts.constFirst().startsWith("\"e.src\" starts with a byte-order mark"), qPrintable(Told.Texts.constFirst()));
  }
  QCOMPARE(Editor->Memo->Lines(), lines);
  // The status bar's encoding panel shows what the document reports.
  const auto Shown = [this] { return Window()->MainStatusBar->Panel(4)->Text(); };
  QCOMPARE(Shown(), encoding);

  // Any question here would be answered No, and the save would then fail.
  TMessageBoxAnswerer Answerer(QMessageBox::No);
  QVERIFY(Editor->SaveFile());
  QCOMPARE(Answerer.Texts, QStringList());
  QCOMPARE(ReadBytes(Path("e.src")), saved);
  QCOMPARE(Shown(), savedEncoding);
}

void TTestEditor::EmptyDocumentSavesAnEmptyFile() {
  Window()->EditorNew(pftScript);
  TFrmEditor *Editor = Window()->CurrentEditor();
  QCOMPARE(Editor->Encoding(), teAnsi);
  TModalScript Script;
  Script.Then(Script.Choose(Path("empty.src")));
  QVERIFY(Editor->SaveFile());
  QVERIFY(Script.Done());
  QVERIFY(QFileInfo::exists(Path("empty.src")));
  // Saving a new empty document writes a file of zero bytes, not a lone CRLF.
  QCOMPARE(ReadBytes(Path("empty.src")), QByteArray());

  // Typed and taken back again: still no text, still nothing on disk.
  Type(Editor, "x");
  // Undo brings the text back to empty, so the save again writes zero bytes; then one typed x
  // makes the file "x" plus CRLF.
  Editor->Undo();
  QVERIFY(Editor->SaveFile());
  QCOMPARE(ReadBytes(Path("empty.src")), QByteArray());
  Type(Editor, "x");
  QVERIFY(Editor->SaveFile());
  QCOMPARE(ReadBytes(Path("empty.src")), QByteArray("x\r\n"));
}

void TTestEditor::EveryByteRoundTrips() {
  QByteArray Bytes;
  for (int Line = 0; Line < 4; ++Line) {
    for (int Byte = 0; Byte < 256; ++Byte)
      if (Byte != '\t' && Byte != '\r' && Byte != '\n' && Byte % 4 == Line) Bytes.append(char(Byte));
    Bytes.append("\r\n");
  }
  QVERIFY(WriteBytes(Path("bytes.src"), Bytes));
  TFrmEditor *Editor = OpenInWindow(Path("bytes.src"));
  QCOMPARE(Editor->Memo->LineCount(), 4);
  QVERIFY(Editor->Memo->Line(0).contains(QChar(0)));
  QVERIFY(Editor->SaveFile());
  QCOMPARE(ReadBytes(Path("bytes.src")), Bytes);
}

void TTestEditor::ModifiedSurvivesUndo() {
  QVERIFY(WriteBytes(Path("m.src"), "one\r\n"));
  TFrmEditor *Editor = OpenInWindow(Path("m.src"));
  Type(Editor, "x");
  QVERIFY(Window()->BtnFileSave->isEnabled());
  // Undoing back to the loaded text still counts as modified, and Save stays enabled.
  Editor->Undo();
  QCOMPARE(Editor->Memo->Text(), QStringLiteral("one\r\n"));
  QVERIFY(Editor->Memo->Modified());
  QVERIFY(Window()->BtnFileSave->isEnabled());
  QVERIFY(Editor->SaveFile());
  // A save clears the undo history and disables Save.
  QVERIFY(!Editor->Memo->CanUndo());
  QVERIFY(!Window()->BtnFileSave->isEnabled());
}

void TTestEditor::ClosePrompt_data() {
  // cancelSaveDialog cancels the name dialog that Yes opens for a never-saved document. onDisk is
  // c.src afterwards, which a new document never touches.
  QTest::addColumn<bool>("newDocument");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("cancelSaveDialog");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QByteArray>("onDisk");
  QTest::newRow("no drops the changes") << false << int(QMessageBox::No) << false << true << QByteArray("old\r\n");
  QTest::newRow("cancel keeps it") << false << int(QMessageBox::Cancel) << false << false << QByteArray("old\r\n");
  // Typing happens at the caret at the start, so "new" lands before "old".
  QTest::newRow("yes saves") << false << int(QMessageBox::Yes) << false << true << QByteArray("newold\r\n");
  QTest::newRow("yes, then cancel the name") << true << int(QMessageBox::Yes) << true << false << QByteArray("old\r\n");
}

void TTestEditor::ClosePrompt() {
  QFETCH(bool, newDocument);
  QFETCH(int, answer);
  QFETCH(bool, cancelSaveDialog);
  QFETCH(bool, closed);
  QFETCH(QByteArray, onDisk);
  QVERIFY(WriteBytes(Path("c.src"), "old\r\n"));
  if (newDocument)
    Window()->EditorNew(pftScript);
  else
    Window()->EditorOpen(Path("c.src"));
  Type(Window()->CurrentEditor(), "new");
  TModalScript Script;
  Script.Then(Script.Press(QMessageBox::StandardButton(answer)));
  if (cancelSaveDialog) Script.Then(Script.Cancel());
  // MainPagesCanClose asks about the current page, closes it when allowed, and returns whether it
  // did.
  QCOMPARE(Window()->MainPagesCanClose(), closed);
  QVERIFY(Script.Done());
  const QString FileName = newDocument ? QStringLiteral("untitled.src") : QStringLiteral("c.src");
  QCOMPARE(Script.Texts, QStringList({QStringLiteral("Save the changes to %1?").arg(FileName)}));
  QCOMPARE(Window()->MainPages->count(), closed ? 0 : 1);
  QCOMPARE(ReadBytes(Path("c.src")), onDisk);
}

void TTestEditor::ClosingTheWindowAsksEveryPageOnce() {
  for (const char *Name : {"1.src", "2.src", "3.src"}) {
    QVERIFY(WriteBytes(Path(Name), "text\r\n"));
    Type(OpenInWindow(Path(Name)), "changed ");
  }
  Window()->MainRibbonHelpButtonClick();
  // Asked from the last tab: help closes silently, then 3 (No), 2 (Cancel), 1 (Yes).
  TModalScript Script;
  Script.Then(Script.Press(QMessageBox::No)).Then(Script.Press(QMessageBox::Cancel)).Then(Script.Press(QMessageBox::Yes));
  // Every modified page is asked once, even after a Cancel: 3 is closed unsaved, 2 stays, 1 is
  // saved and closed. close() returns false because a page stayed.
  QVERIFY(!Window()->close());
  QVERIFY(Script.Done());
  QCOMPARE(Script.Texts, QStringList({"Save the changes to 3.src?", "Save the changes to 2.src?",
                                      "Save the changes to 1.src?"}));
  QCOMPARE(Window()->MainPages->count(), 1);
  QCOMPARE(Window()->CurrentEditor()->EditorFileName(), Path("2.src"));
  QCOMPARE(ReadBytes(Path("1.src")), QByteArray("changed text\r\n"));
  QCOMPARE(ReadBytes(Path("3.src")), QByteArray("text\r\n"));
  QVERIFY(Window()->isVisible());
  // A refused close writes no settings file.
  QVERIFY(!QFileInfo::exists(Path("Config/" + SettingsFileName)));
}

void TTestEditor::ActivationAfterClosingATab() {
  for (const TVEKFileType Type : {pftScript, pftInclude, pftConfig}) Window()->EditorNew(Type);
  QTabWidget *Pages = Window()->MainPages;
  // Closing the middle page makes the page that moved into its place current; closing the last
  // page then leaves the one before it.
  Pages->setCurrentIndex(1);
  QVERIFY(Window()->MainPagesCanClose());
  QCOMPARE(Pages->tabText(Pages->currentIndex()), QStringLiteral("untitled.cfg"));
  QVERIFY(Window()->MainPagesCanClose());
  QCOMPARE(Pages->tabText(Pages->currentIndex()), QStringLiteral("untitled.src"));
}

void TTestEditor::ClosingTheLastTabResetsTheStatusBar() {
  QVERIFY(WriteBytes(Path("s.src"), "abc\r\ndef\r\n"));
  TFrmEditor *Editor = OpenInWindow(Path("s.src"));
  Editor->Memo->SetSelStart(0, 1);
  Editor->Memo->SetSelEnd(2, 1);
  Type(Editor, "x");
  Editor->Memo->SetSelStart(0, 0);
  Editor->Memo->SetSelEnd(2, 0);
  QCOMPARE(Window()->MainStatusBar->Panel(0)->Text(), QStringLiteral("L: 0001"));
  QVERIFY(Window()->BtnEditCut->isEnabled());
  Editor->Memo->SetModified(false);
  // The page is made unmodified first, so closing the only page asks nothing.
  QVERIFY(Window()->MainPagesCanClose());
  QCOMPARE(Window()->MainStatusBar->Panel(0)->Text(), QStringLiteral("L: 0000"));
  QCOMPARE(Window()->MainStatusBar->Panel(1)->Text(), QStringLiteral("C: 0000"));
  // With no page both panels read zero, and the modified panel 2 is hidden.
  QVERIFY(Window()->MainStatusBar->Panel(2)->isHidden());
  // With no page there is nothing to cut or save: the items show the empty state at once.
  QVERIFY(!Window()->BtnEditCut->isEnabled());
  QVERIFY(!Window()->BtnFileSave->isEnabled());
}

void TTestEditor::StatusBarFollowsTheCaret() {
  QStringList Lines;
  // The file has 10001 lines of 90 characters, so the line number needs five digits.
  for (int I = 0; I < 10001; ++I) Lines.append(QString(90, u'a'));
  WriteTextLines(Path("big.src"), Lines);
  TFrmEditor *Editor = OpenInWindow(Path("big.src"));
  Editor->Memo->SetCursor(79, 9999);
  QCOMPARE(Window()->MainStatusBar->Panel(0)->Text(), QStringLiteral("L: 10000"));
  QCOMPARE(Window()->MainStatusBar->Panel(1)->Text(), QStringLiteral("C: 0080"));
  QVERIFY(Window()->MainStatusBar->Panel(2)->isHidden());
  Type(Editor, "z");
  QCOMPARE(Window()->MainStatusBar->Panel(1)->Text(), QStringLiteral("C: 0081"));
  // Panel 2 appears once the document is modified.
  QVERIFY(!Window()->MainStatusBar->Panel(2)->isHidden());
  QVERIFY(Window()->BtnFileSave->isEnabled());
}

void TTestEditor::FailedSaveKeepsOldFileAndModified() {
  QVERIFY(WriteBytes(Path("f.src"), "original\r\n"));
  TFrmEditor *Editor = OpenInWindow(Path("f.src"));
  Type(Editor, "a much longer text than the limit lets through ");
  {
    // While Limit exists the write fails and SaveFile throws EVekError.
    const TFileSizeLimit Limit;
    QVERIFY_THROWS_EXCEPTION(EVekError, Editor->SaveFile());
  }
  QCOMPARE(ReadBytes(Path("f.src")), QByteArray("original\r\n"));
  QVERIFY(Editor->Memo->Modified());
  // The failed save leaves no other file behind in the folder.
  QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), QStringList({"f.src"}));

  // Inside the close check the error is shown and the page stays.
  TModalScript Script;
  // Yes to the close question starts the save, and Ok dismisses the error it raises; the page is
  // not closed.
  Script.Then(Script.Press(QMessageBox::Yes)).Then(Script.Press(QMessageBox::Ok));
  {
    const TFileSizeLimit Limit;
    QVERIFY(!Window()->MainPagesCanClose());
  }
  QVERIFY(Script.Done());
  QVERIFY(Script.Texts.value(1).startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(Path("f.src"))));
  QCOMPARE(Window()->MainPages->count(), 1);
}

void TTestEditor::FailedSaveAsKeepsTheOldName_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("writeFails");
  QTest::newRow("write error") << "a much longer text than the limit lets through" << true;
  // The alpha does not fit the code page; answering No to the question about it stops the save as.
  QTest::newRow("utf-8 question declined") << QString::fromUtf8("print \xce\xb1") << false;
}

void TTestEditor::FailedSaveAsKeepsTheOldName() {
  QFETCH(QString, text);
  QFETCH(bool, writeFails);
  Window()->EditorNew(pftInclude);
  TFrmEditor *Editor = Window()->CurrentEditor();
  Type(Editor, text);
  TModalScript Script;
  Script.Then(Script.Choose(Path("saved.src")));
  if (writeFails) {
    const TFileSizeLimit Limit;
    QVERIFY_THROWS_EXCEPTION(EVekError, Editor->SaveFileAs());
  } else {
    Script.Then(Script.Press(QMessageBox::No));
    QVERIFY(!Editor->SaveFileAs());
  }
  // After either failure the page keeps its untitled.inc name, its type and icon, its new-file
  // state and its changes, and no saved.src exists.
  QVERIFY(Script.Done());
  QVERIFY(Script.Unexpected.isEmpty());
  QVERIFY(!QFileInfo::exists(Path("saved.src")));
  QCOMPARE(Editor->EditorFileName(), QStringLiteral("untitled.inc"));
  QCOMPARE(Window()->MainPages->tabText(0), QStringLiteral("untitled.inc"));
  QCOMPARE(int(Editor->FileType()), int(pftInclude));
  QCOMPARE(static_cast<TEditorPage *>(Editor->EditorPage())->ImageIndex(), 2);
  QVERIFY(Editor->IsNewFile());
  QVERIFY(Editor->Memo->Modified());
}

void TTestEditor::TextOutsideTheCodePage_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("yes writes utf-8") << int(QMessageBox::Yes);
  QTest::newRow("no writes nothing") << int(QMessageBox::No);
}

void TTestEditor::TextOutsideTheCodePage() {
  QFETCH(int, answer);
  QVERIFY(WriteBytes(Path("g.src"), "old\r\n"));
  TFrmEditor *Editor = OpenInWindow(Path("g.src"));
  const QString Greek = QString::fromUtf8("print \xce\xb1\xce\xb2");
  Editor->Memo->SetCursor(3, 0);
  Type(Editor, "\r\n" + Greek);
  TModalScript Script;
  Script.Then(Script.Press(QMessageBox::StandardButton(answer)));
  QCOMPARE(Editor->SaveFile(), answer == QMessageBox::Yes);
  QCOMPARE(Script.Texts.size(), 1);
  QVERIFY2(Script.Texts.first().startsWith("Line 2, column 7 "), qPrintable(Script.Texts.first()));
  if (answer == QMessageBox::No) {
    QCOMPARE(ReadBytes(Path("g.src")), QByteArray("old\r\n"));
    QVERIFY(Editor->Memo->Modified());
    return;
  }
  // Yes saves the file as UTF-8; opening it again gives back both lines as they were.
  QVERIFY(!Editor->Memo->Modified());
  const TFrmEditor *Again = OpenInWindow(Path("g.src"));
  QCOMPARE(Again->Memo->Lines(), QStringList({"old", Greek}));
}

void TTestEditor::UnopenablePathsLeaveNoTab_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");
  QTest::newRow("vanished file") << "gone.src" << "The file does not exist.";
  QTest::newRow("folder named like a script") << "folder.src" << "It is a folder, not a file.";
  // Neither waits for a writer nor reads until memory runs out.
  QTest::newRow("fifo named like a script") << "pipe.src" << CNotRegular;
  QTest::newRow("link to /dev/zero") << "zero.src" << CNotRegular;
}

void TTestEditor::UnopenablePathsLeaveNoTab() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  // All three odd paths are made in every row. A new page is opened first, so a failed open must
  // leave exactly that one page.
  QVERIFY(QDir(FDir->path()).mkdir("folder.src"));
  QCOMPARE(mkfifo(QFile::encodeName(Path("pipe.src")).constData(), 0644), 0);
  QVERIFY(QFile::link("/dev/zero", Path("zero.src")));
  Window()->EditorNew(pftScript);
  try {
    Window()->EditorOpen(Path(name));
    QFAIL("the open did not fail");
  } catch (const EVekError &Error) {
    QCOMPARE(Error.Message(), QStringLiteral("Cannot open file \"%1\". %2").arg(Path(name), reason));
  }
  QCOMPARE(Window()->MainPages->count(), 1);
  QCOMPARE(Window()->MainPages->tabText(0), QStringLiteral("untitled.src"));
}

void TTestEditor::NamesInMessagesArePlainText() {
  // The file name is full of markup, so every message that names it must use Qt::PlainText for the
  // tags to show as written.
  const QString FileName = QStringLiteral("<h1>HUGE <font color=red>name.src");
  QVERIFY(WriteBytes(Path(FileName), "x\r\n"));
  TFrmEditor *Editor = OpenInWindow(Path(FileName));
  Type(Editor, "y");
  {
    TMessageBoxAnswerer Answerer(QMessageBox::Cancel);
    QVERIFY(!Editor->FormCanClose());
    QCOMPARE(Answerer.Texts, QStringList({"Save the changes to " + FileName + "?"}));
    QCOMPARE(Answerer.Formats, QList<Qt::TextFormat>({Qt::PlainText}));
  }
  {
    // The question before a character the code page cannot hold.
    Type(Editor, QString(QChar(0x3B1)));
    TMessageBoxAnswerer Answerer(QMessageBox::No);
    QVERIFY(!Editor->SaveFile());
    QCOMPARE(Answerer.Texts.size(), 1);
    QVERIFY(Answerer.Texts.constFirst().contains("\"" + FileName + "\""));
    QCOMPARE(Answerer.Formats, QList<Qt::TextFormat>({Qt::PlainText}));
  }
  {
    // A tab's "&" marks a shortcut letter: the name's own is doubled, so it shows as it is.
    QVERIFY(WriteBytes(Path("a&b.src"), ""));
    OpenInWindow(Path("a&b.src"));
    QCOMPARE(Page(Window()->MainPages->currentIndex())->Caption(), QStringLiteral("a&b.src"));
    QCOMPARE(Window()->MainPages->tabText(Window()->MainPages->currentIndex()), QStringLiteral("a&&b.src"));
  }
  {
    // An error that names a file.
    TMessageBoxAnswerer Answerer;
    // RunGuarded shows the thrown error in a message box instead of passing it on, so the answerer
    // sees exactly one text.
    RunGuarded([&] { Window()->EditorOpen(Path("<b>gone</b>.src")); });
    QCOMPARE(Answerer.Texts.size(), 1);
    QVERIFY(Answerer.Texts.constFirst().contains(Path("<b>gone</b>.src")));
    QCOMPARE(Answerer.Formats, QList<Qt::TextFormat>({Qt::PlainText}));
  }
}

void TTestEditor::UnreadableSettingsAreToldOnceAndKept() {
  // CreateEmptyWordLists also makes Config, where the fifo then takes the settings file's name.
  // The only message on building the window is about that file.
  QVERIFY(CreateEmptyWordLists(FDir->path()));
  QCOMPARE(mkfifo(QFile::encodeName(Path("Config/" + SettingsFileName)).constData(), 0644), 0);
  TMessageBoxAnswerer Answerer;
  Window();
  QCOMPARE(Answerer.Texts.size(), 1);
  QVERIFY2(Answerer.Texts.constFirst().startsWith(
               QStringLiteral("Cannot open file \"%1\". %2").arg(Path("Config/" + SettingsFileName), CNotRegular)),
           qPrintable(Answerer.Texts.constFirst()));
  QVERIFY(Answerer.Texts.constFirst().contains("default settings"));
  Window()->EditorNew(pftScript);
  Window()->EditorNew(pftScript);
  // Closing with two unmodified pages succeeds and shows no second message. The fifo stays in
  // place rather than having settings written over it.
  QVERIFY(Window()->close());
  QCOMPARE(Answerer.Texts.size(), 1);
  QVERIFY(!QFileInfo(Path("Config/" + SettingsFileName)).isFile());
  QVERIFY(QFileInfo::exists(Path("Config/" + SettingsFileName)));
}

void TTestEditor::HelpPages() {
  Window()->MainRibbonHelpButtonClick();
  Window()->MainRibbonHelpButtonClick();
  // No editor is open, so both tabs are help pages.
  QCOMPARE(Window()->MainPages->count(), 2);
  QCOMPARE(Window()->MainPages->tabText(1), QStringLiteral("VEK Help"));
  QVERIFY(Window()->ActiveHelp());
  QVERIFY(!Window()->ActiveEditor());
  // CurrentEditor throws when the current page is a help page, while ActiveEditor just gives
  // nothing.
  QVERIFY_THROWS_EXCEPTION(EVekError, Window()->CurrentEditor());
  // The help folder is missing here: the page says which file.
  QVERIFY(Page(1)->HelpForm->WebBrowser->toPlainText().contains(TFrmHelp::HelpFileName()));

  QVERIFY(QDir(FDir->path()).mkdir("Help"));
  QVERIFY(WriteBytes(Path("Help/index.html"), "<html><body><h1>Local help</h1></body></html>"));
  Window()->MainRibbonHelpButtonClick();
  // With Help/index.html under the application folder, a third help page shows that file.
  QVERIFY(Page(2)->HelpForm->WebBrowser->toPlainText().contains("Local help"));

  // Closing a help page never asks anything.
  TMessageBoxAnswerer Answerer;
  QVERIFY(Window()->MainPagesCanClose());
  QVERIFY(Answerer.Texts.isEmpty());
  // Only the current help page is closed, which leaves two.
  QCOMPARE(Window()->MainPages->count(), 2);
}

void TTestEditor::FullPathCaptions() {
  WriteSettings("[SYSTEM]\r\nFullNameAtTabs=1\r\n");
  QVERIFY(WriteBytes(Path("full.src"), ""));
  Window()->EditorNew(pftScript);
  OpenInWindow(Path("full.src"));
  // With FullNameAtTabs=1 an opened file shows its full path, while a new document keeps its bare
  // name.
  QCOMPARE(Window()->MainPages->tabText(0), QStringLiteral("untitled.src"));
  QCOMPARE(Window()->MainPages->tabText(1), Path("full.src"));
  WriteSettings("[SYSTEM]\r\nFullNameAtTabs=0\r\n");
  // LoadSettings rereads the file, and the tab goes back to the bare name.
  Window()->CurrentEditor()->LoadSettings();
  QCOMPARE(Window()->MainPages->tabText(1), QStringLiteral("full.src"));
}

void TTestEditor::LargeFileOpensAtTheLeftEdge() {
  QByteArray Text;
  for (int Line = 0; Line < 12000; ++Line) Text += "line " + QByteArray::number(Line) + "\r\n";
  QVERIFY(WriteBytes(Path("big.src"), Text));
  TFrmEditor *Editor = OpenInWindow(Path("big.src"));
  QVERIFY(QTest::qWaitForWindowExposed(Editor->Memo));
  QTest::qWait(50);
  QCOMPARE(Editor->Memo->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0l);
  QCOMPARE(Editor->Memo->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0l);
}

int main(int argc, char *argv[]) {
  // The test object runs under the program's own TApplication, with its display name set, instead
  // of the default application that QTEST_MAIN would create.
  TApplication Application(argc, argv);
  TApplication::setApplicationDisplayName(QStringLiteral("VEK Scripter"));
  TTestEditor Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "test_editor.moc"
