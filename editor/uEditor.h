#pragma once
// One open document: the code editor control with its file, its kind, its own copy of the
// settings, and the state reports it sends to its page.

#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "controls/uDiskWatch.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <memory>

class QMenu;
class TCodeMemo;
class TCompletion;
class TCompletionWords;
class TOutlineBox;
class TScriptWatch;
class TBlockMarks;
struct TDefinitionPlace;
class TVekStyler;
class TEditorHost;
class TSettings;
struct TLoadedDocument;
class TVocabulary;

class TFrmEditor : public QWidget {
  Q_OBJECT

public:
  explicit TFrmEditor(QWidget *AOwner);
  ~TFrmEditor() override;

  TCodeMemo *Memo;
  // Above the text: the script's declarations, following the caret.
  TOutlineBox *Outline;
  // The language: colours, folding and the word lists.
  TVekStyler *MemoStylerSRC;
  // The context menu of the text area; the main window fills it with its command items.
  QMenu *PopupEditor;

  // The close check: asks whether to save a modified document.
  bool FormCanClose();

  TVEKFileType FileType() const { return FFileType; }
  void SetFileType(TVEKFileType AFileType);
  // The page that hosts the document, or none.
  TEditorHost *EditorPage() const { return FEditorPage; }
  void SetEditorPage(TEditorHost *APage) { FEditorPage = APage; }
  QString EditorFileName() const { return FFileName; }
  void SetEditorFileName(const QString &AFileName);
  // What the tab shows: the full path, or only the file's name, as the settings say.
  QString CustomFileName() const;
  bool IsNewFile() const { return FIsNewFile; }
  // How the file was read, or last written; a new document is in the code page.
  TTextEncoding Encoding() const { return FEncoding; }
  TEditorInfoEvent OnInfoChanged() const { return FOnInfoChanged; }
  void SetOnInfoChanged(const TEditorInfoEvent &AEvent) { FOnInfoChanged = AEvent; }

  void NewFile(TVEKFileType AFileType);
  // Loads an existing, readable file. Anything else raises an error naming the path and leaves
  // the document as it was.
  void OpenFile(const QString &AFileName);
  // Takes a file read by ReadDocument (uDocumentLoader) as OpenFile would, tabs expanded at this
  // document's tab size. When the control cannot take the text for want of memory, the error says
  // so and the document is left empty, named as before.
  void OpenDocument(const QString &AFileName, const TLoadedDocument &ADocument);
  // Names the document after the file whose text Memo was given in steps (TCodeMemo::StartLoading),
  // read as ADocument says: the rest of OpenDocument.
  void NameOpened(const QString &AFileName, const TLoadedDocument &ADocument);
  bool SaveFile();
  // Writes the document under a name the user chooses. Until something is written there, the
  // document keeps its name, caption, kind and new-file state.
  bool SaveFileAs();

  void SelectAll();
  void DeleteText();
  void Cut();
  void Copy();
  void Undo();
  void Redo();
  void Paste(TPastePosition APosition);

  // Code operations (uEditorCode.cpp). Each ends, except InsertBlock, Reindent and SelectText, by
  // marking the document modified and reporting its state.
  void IndentIncrease();
  void IndentDecrease();
  // Re-indents the selection's lines, or the whole document when nothing is selected, from the
  // language's block structure (TReindenter) by EditorTabSize a level, as one undo step. Marks
  // the document modified and reports only when some line changed.
  void Reindent();
  void ConvertToUppercase();
  void ConvertToLowercase();
  void ConvertToCapitalize();
  void Comment();
  void Uncomment();
  void InsertBlock(const QString &AText);
  // Widens the selection to whole words and returns the selected text.
  QString SelectText();

  // Navigation (uEditorNavigation.cpp). Lines the user sees are counted from 1.
  void GotoLine(int ALine);
  // Names the bookmark of the caret's line, setting one there if it has none; an empty name takes
  // the line's bookmark away instead (a line without one gets an unnamed bookmark).
  void SaveBookmark(const QString &ABookmarkName);
  void ClearBookmarks();
  // AMarker is the index of one of Memo's markers.
  void LoadBookmark(int AMarker);

  void UpdateEditorInfo();
  // Re-reads the settings and applies them with the word lists, which all editors share and which
  // are read again only when their files changed (see TVocabulary). A word list that cannot be
  // read raises its error; the language then stays detached until a later load succeeds.
  void LoadSettings();
  TCompletion *Completion() const { return FCompletion; }
  // What the script declares and where its blocks fail, which the block marks and the outline
  // show: read for scripts and includes while intellisense is on.
  TScriptWatch *ScriptWatch() const { return FScriptWatch; }

  // What the user knows of the scripts (uEditorKnowledge.cpp). The word at the caret, or empty.
  QString WordAtCaret() const;
  // Where a name is declared: the document, then its includes, then anywhere under the scripts'
  // root as far as it has been read; none while the document is not read.
  QList<TDefinitionPlace> Definitions(const QString &AName) const;
  // What resting the mouse at a place of the text tells: the declaration of the name there (or a
  // function's line of the functions list) and the faults of its line.
  QString TipAt(int APosition) const;

signals:
  // Ctrl+click on a name: the caret is on it, and its declaration is wanted.
  void DefinitionWanted();

public:

  // The file changed on disk since it was last read or written here. Unmodified, the document
  // reads it again, the caret staying on its line; modified, the user chooses between the file
  // and the text. A file deleted leaves the document modified, so a save makes it again.
  void DiskFileChanged();

signals:
  // The document's text was written to AFileName.
  void FileWritten(const QString &AFileName);

protected:
  void showEvent(QShowEvent *AEvent) override;
  void closeEvent(QCloseEvent *AEvent) override;

private:
  void FormClose();
  void CreateLanguage();
  void LoadWordLists();
  void ApplyColors();
  void ApplyOptions();
  void UpdateScriptWatch();
  // The folder of the document's file, or empty for a new document.
  QString DocumentFolder() const;
  // The functions, constants and variables of the script and its includes, for the completion list
  // and hints: the script as last read after a pause, its includes as their files are.
  TCompletionWords ScriptWords() const;
  void ShowTip(const QPoint &APoint);
  QString WordAt(int APosition) const;
  // Writes the text to AFileName; false when the user declined the only way to write it.
  // A document that holds no text writes an empty file; one read as UTF-8 without a mark is
  // written so again, and anything else in the code page unless it cannot hold the text.
  bool WriteDocument(const QString &AFileName);

  // Reads the file again; the caret stays on its line and the view where it was.
  void ReloadFile();
  // From now on changes of AFileName on disk, since it was as AStamp says, are noticed.
  void WatchFile(const QString &AFileName, const TDiskStamp &AStamp);

  void MemoChange();
  void MemoStatusChange();
  void MemoMouseUp(Qt::MouseButton AButton, const QPoint &AGlobalPos);

  std::unique_ptr<TSettings> Settings;
  TVEKFileType FFileType = pftScript;
  TEditorHost *FEditorPage = nullptr;
  QString FFileName;
  bool FIsNewFile = false;
  TTextEncoding FEncoding = teAnsi;
  // The file as it was when last read or written here.
  TDiskStamp FDiskStamp;
  TEditorInfoEvent FOnInfoChanged;
  TCompletion *FCompletion = nullptr;
  TScriptWatch *FScriptWatch = nullptr;
  TBlockMarks *FBlockMarks = nullptr;
  // The word lists as last applied, shared with the other editors.
  std::shared_ptr<const TVocabulary> FVocabulary;
  // Function names that an earlier vocabulary knew and the current one lacks: function names
  // only ever grow while the document is open.
  QStringList FKeptFunctions;
};
