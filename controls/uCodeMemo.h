#pragma once
// The code editor control: QScintilla with the text model the editor document works on.
//
// Lines, columns and markers are counted from 0. Columns are character indices (a letter such as
// "é" or "€" is one column), never byte offsets. The text never holds a tab: every line written
// into the control has each tab replaced by TabSize() spaces. Text is handed to Scintilla with
// its length, so NUL characters survive.
//
// Modified() is the document's own flag: any change of the text sets it, undo does not clear it,
// and SetModified(false) also empties the undo history. Besides it every changed line carries a
// mark in the gutter until ClearModified().
//
// A column inside a surrogate pair (a character beyond U+FFFF, two QString units and two columns)
// means the pair's start; a range ending inside one takes the whole pair.

#include "common/uSearch.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qsciscintilla.h>
#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QPainter;

class TCodeMemo : public QsciScintilla {
  Q_OBJECT

public:
  // The designed depth. Scintilla cannot drop its oldest steps, so the history is in fact
  // unbounded until SetModified(false) or LoadLines empties it.
  static constexpr int UndoLimit = 100;

  explicit TCodeMemo(QWidget *AOwner);
  ~TCodeMemo() override;

  // Lines. There is always at least one line.
  int LineCount() const;
  QString Line(int AIndex) const;
  QStringList Lines() const;
  // The lines AFirst..ALast (kept within the text), read in one go.
  QStringList Lines(int AFirst, int ALast) const;
  // Rewrites one line in place: no undo step; the caret and the selection stay where they were
  // (kept within the line's new length). While an undo or redo history exists the change is
  // recorded as a step of its own after all, since later steps would otherwise replay at stale
  // positions.
  void SetLine(int AIndex, const QString &AText);
  // Every line followed by CR LF.
  QString Text() const;
  // Replaces the whole text (split at CR LF, lone CR and lone LF; a final line break opens no
  // further line); caret and selection go to the start; the change can be undone and sets
  // Modified.
  void SetText(const QString &AText);
  // Loads a document: replaces the whole text, puts the caret at the start, empties the undo
  // history, clears Modified and every line mark.
  void LoadLines(const QStringList &ALines);
  // Loads a document from a file's whole text, split at CR LF, lone CR and lone LF, as LoadLines.
  void LoadText(const QString &AText);
  // A file's whole text as the control keeps it: UTF-8, each tab ATabSize spaces, every line break
  // LF, a break at the very end dropped. Touches no control, so it may run on any thread.
  static QByteArray MemoText(QStringView AText, int ATabSize);
  // At least the size MemoText gives, found without building it: what it will ask for.
  static qsizetype MemoTextSize(QStringView AText, int ATabSize);
  // Loads a document from text as MemoText gives it, as LoadLines does. When memory runs out the
  // control is left empty and std::bad_alloc is raised.
  void LoadMemoText(QByteArrayView AText);
  // LoadMemoText in steps, so that the window can go on between them: StartLoading empties the
  // control and makes room for ASize bytes, each AppendLoading adds a piece of the text, and
  // FinishLoading completes the load. Nothing else may touch the control meanwhile. When memory
  // runs out a step leaves the control empty and raises std::bad_alloc; the load is then over.
  void StartLoading(qsizetype ASize);
  void AppendLoading(QByteArrayView AText);
  void FinishLoading();

  int TabSize() const;
  void SetTabSize(int ASize);
  QString ExpandTabs(const QString &AText) const;

  // Caret and selection. The selection runs from its start (the anchor) to its end (the caret);
  // either may come first. Without a selection both ends are the caret.
  int CurX() const;
  int CurY() const;
  // Clears the selection and puts the caret at (AX, AY), both kept within the text, unfolding
  // the blocks that hide that line.
  void SetCursor(int AX, int AY);
  int SelStartX() const;
  int SelStartY() const;
  int SelEndX() const;
  int SelEndY() const;
  void SetSelStart(int AX, int AY);
  void SetSelEnd(int AX, int AY);
  // The selected text, lines joined by CR LF.
  QString Selection() const;
  void SelectAll();
  // Removes the selected text; the caret stays where the selection began (in document order).
  void DeleteSelection();
  // Replaces the selection with AText (tabs expanded, line breaks as typed), leaves the caret
  // just after it with no selection; one undo step.
  void InsertText(const QString &AText);
  // Moves the caret to (AX, AY), drops the selection and inserts there as InsertText does.
  void InsertTextAtXY(const QString &AText, int AX, int AY);
  // Removes ACount characters of line AY from column AX by rewriting the line: no undo step (with
  // the same exception as SetLine); the caret and the selection stay.
  void DeleteTextAtXY(int AX, int AY, int ACount);
  // Which lines a replacement marks as changed.
  enum TLineMarks { lmChangedLines, lmEveryLine };
  // Positive: AAmount spaces before every line AFirst..ALast, empty lines too. Negative: up to
  // -AAmount leading spaces off every such line, never anything else. Made as ReplaceLines, which
  // marks the lines AMarks names; the caret and the selection are not moved by it.
  void BlockIndent(int AFirst, int ALast, int AAmount, TLineMarks AMarks = lmChangedLines);
  // Puts ALines in place of as many lines from AFirst (those that exist) as one change
  // and one undo step, whatever their number: the lines AMarks names get their mark, and
  // bookmarks and line marks stay on their lines, also through undo and redo. The caret and the
  // selection keep their line and column numbers.
  void ReplaceLines(int AFirst, const QStringList &ALines, TLineMarks AMarks = lmChangedLines);
  // ReplaceLines with the lines AFirst..ALast as AEdit leaves them: they are read once, and lines
  // AEdit leaves alone cost nothing more.
  void EditLines(int AFirst, int ALast, const std::function<void(QStringList &)> &AEdit,
                 TLineMarks AMarks = lmChangedLines);

  // Searching (uCodeMemoSearch.cpp).
  // Selects the match of ASearch that follows the selection (down) or precedes it (up), going on
  // from the other end of the text when there is none; unfolds its line and scrolls it into view.
  // False, with nothing moved, when the text holds no match. *AWrapped tells whether it went round.
  bool FindText(const TTextSearch &ASearch, bool ADown, bool *AWrapped = nullptr);
  // When the selection is exactly a match of ASearch, puts its replacement in its place as one
  // undo step, the caret after it; false otherwise.
  bool ReplaceSelection(const TTextSearch &ASearch, const QString &AReplacement);
  // Replaces every match in the text, or only in the selection when that spans several lines, as
  // one change and one undo step; the lines changed get their mark. Returns how many it replaced.
  int ReplaceAll(const TTextSearch &ASearch, const QString &AReplacement);
  // Marks every match of ASearch on the lines in view, again whenever the view moves or the text
  // changes; nothing is marked without a search.
  void SetMatchMarks(const std::optional<TTextSearch> &ASearch);
  // The selected text when it lies within one line, otherwise the word at the caret (or nothing).
  QString SearchTextAtCaret() const;

  // Clipboard and undo.
  bool CanCopy() const;
  void CutToClipBoard();
  void CopyToClipBoard();
  bool CanPaste() const { return true; }
  // The clipboard's text at the caret, replacing the selection, tabs expanded.
  void PasteFromClipBoard();
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();

  bool Modified() const { return FModified; }
  void SetModified(bool AModified);
  // Clears every line's modified mark.
  void ClearModified();
  bool LineModified(int ALine) const;
  void SetLineModified(int ALine);
  void SetModifiedMarkColor(const QColor &AColor);

  // Bookmark markers, in order of creation. They follow their lines as text is inserted or
  // deleted above them. At most one marker per line: when a deletion joins lines, the markers of
  // the removed lines move onto the joined line and only the oldest one there is kept. Deleting the
  // whole text or LoadLines removes every marker.
  // Adds a marker on ALine and returns its index; -1 (and nothing added) when the line has one.
  int AddMarker(int ALine);
  // Index of the marker on ALine, or -1.
  int MarkerAtLine(int ALine) const;
  int MarkerCount() const;
  int MarkerLine(int AIndex) const;
  QString MarkerText(int AIndex) const;
  void SetMarkerText(int AIndex, const QString &AText);
  // The name shown for a marker: its text, or "Bookmark <n>" (n from 1, its creation order)
  // when the text is empty.
  QString MarkerDisplayName(int AIndex) const;
  // Removes the marker AIndex (the later ones move up one index), or every marker.
  void DeleteMarker(int AIndex);
  void ClearMarkers();

  void RefreshMemo();

  // Gives the memo QScintilla's full accessibility support or the plain one of ours, with the
  // change notifications each needs (see uMemoAccessibility): the full one while an assistive
  // technology is active and the document was no bigger than CFullAccessibilityBytes when it was
  // loaded. QScintilla's support hands out the whole text and counts characters from the start of
  // the document for every query and every change: on a document of hundreds of megabytes that
  // takes as much memory again on each query and seconds on each keystroke, so a big document
  // answers with its role and name only.
  void UpdateAccessibility();
  bool FullAccessibility() const { return FFullAccessibility; }
  static constexpr qsizetype CFullAccessibilityBytes = 8 * 1024 * 1024;

  // Options of the editor.
  // Without the gutter no line numbers, marks or fold boxes are shown.
  void SetGutterVisible(bool AVisible);
  void SetGutterColors(const QColor &ABackground, const QColor &ALineNumbers, const QColor &AFoldLines);
  // The line numbers have room for at least ADigits digits (3 unless set), more as lines grow.
  void SetMinLineDigits(int ADigits);
  // Home goes to the line's first non-blank character first, then to column 0.
  void SetEnhancedHomeKey(bool AOn);

  // The keys the control answers itself, besides typing text: caret movement by character, word,
  // line, page and document (with Shift to select), Backspace and Delete with their Ctrl word
  // forms, Enter, Tab and Shift+Tab, Insert, and undo and redo. Every other key is left to the
  // window's commands. A key the window holds as the shortcut of an enabled command always goes to
  // that command, so the key and the command's button do the same thing.
  struct TEditorKey {
    QKeyCombination Key;
    QsciCommand::Command Command;
  };
  static const QList<TEditorKey> &EditorKeys();
  // Tab moves to the next word start of the line above, where there is one.
  void SetSmartTabs(bool AOn);
  // The caret's line drawn in these colours, or not highlighted.
  void SetActiveLine(bool AOn, const QColor &AText, const QColor &ABackground);
  void SetAntialiasing(bool AOn);
  // Plain text again after the language is detached: every block unfolded, no styles, no fold
  // levels.
  void ClearLanguage();
  // A line drawn beside the body of every program block (program to endprogram), as folding
  // finds it.
  void SetCodeBlocks(bool AShow, const QColor &AColor);

signals:
  // The text changed, by typing or by any operation.
  void MemoChange();
  void MemoSelectionChange();
  // The caret moved to another line, or to another column.
  void MemoActiveLineChange(int ACurY);
  void MemoColumnChange(int ACurX);
  // The modified flag or the undo state changed.
  void MemoStatusChange();
  // The text area received the input focus.
  void MemoEnter();
  // The left button was pressed over the text with Ctrl held; the caret went there.
  void MemoCtrlClick();
  // A mouse button was released over the text.
  void MemoMouseUp(Qt::MouseButton AButton, const QPoint &AGlobalPos);

protected:
  bool event(QEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;
  void mouseMoveEvent(QMouseEvent *AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
  void wheelEvent(QWheelEvent *AEvent) override;
  void focusInEvent(QFocusEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;
  void contextMenuEvent(QContextMenuEvent *AEvent) override;
  void keyPressEvent(QKeyEvent *AEvent) override;
  void paintEvent(QPaintEvent *AEvent) override;

private:
  // A right click puts the caret where it was made, unless it was made on the selection.
  void MoveCaretForMenu(const QPoint &APoint);
  // Holds back the change and caret signals of an operation until its outermost part ends, so a
  // compound edit reports once and callers see the reports before the operation returns.
  class TEditBatch {
  public:
    explicit TEditBatch(TCodeMemo &AMemo) : FMemo(AMemo) { ++FMemo.FBatchDepth; }
    ~TEditBatch() {
      if (--FMemo.FBatchDepth == 0) FMemo.ReportPending();
    }
    TEditBatch(const TEditBatch &) = delete;
    TEditBatch &operator=(const TEditBatch &) = delete;

  private:
    TCodeMemo &FMemo;
  };
  struct TMarker {
    int Handle;
    QString Text;
    // Stays the same when the marker is put back on its line under a new handle.
    int Id;
  };
  // A change Scintilla announced before making it: settled once it is made.
  struct TPendingChange {
    int Position;
    int Length;
    // Line breaks the deletion takes away (an insertion's are counted once it is made).
    int Lines;
    bool Deletion;
  };
  // Which lines of a block carry a line mark, and which bookmarks (by id) sit on which line,
  // counted from the block's first line.
  struct TLineLayout {
    int First = 0;
    int Count = 0;
    QList<int> MarkedLines;
    QList<std::pair<int, int>> Bookmarks;
  };
  // The undo history's record of a ReplaceLines: the layout to put back when the step is reached.
  struct TLayoutStep {
    TLineLayout Layout;
    // The step before the replacement: reached last by an undo, first by a redo.
    bool Before;
  };
  // Anchor and caret as (line, column), which survive edits elsewhere on their lines.
  struct TSelectionPlace {
    int AnchorX, AnchorY, CaretX, CaretY;
  };

  // Replaces the control's own key map with EditorKeys().
  void ApplyEditorKeys();
  // The key as the key map names it: the keypad's keys as the main keys.
  static QKeyCombination PressedKey(const QKeyEvent *AEvent);
  static bool IsEditorKey(const QKeyEvent *AEvent);
  // Printable text typed with no modifier but Shift (AltGr included).
  static bool IsTyping(const QKeyEvent *AEvent);
  // Whether an enabled command of the window has AEvent's key as its shortcut.
  bool WindowCommandTakes(const QKeyEvent *AEvent) const;
  // The document has one continuous selection: the modifiers that would start a rectangular
  // selection are taken off a mouse event before AHandler gets it.
  template <typename THandler>
  static void PassWithoutSelectionModifiers(QMouseEvent *AEvent, THandler AHandler);

  QByteArray fromMimeData(const QMimeData *ASource, bool &ARectangular) const override;

  long Sci(unsigned int AMessage, long AWParam = 0, long ALParam = 0) const;
  long LineStart(int ALine) const;
  long LineEnd(int ALine) const;
  // The bytes of [AStart, AEnd) inside Scintilla's buffer, valid until its next call.
  QByteArrayView Bytes(long AStart, long AEnd) const;
  QString CrLfText(long AStart, long AEnd) const;
  int ColumnOf(long APosition) const;
  // The position of column AX of line AY, both kept within the text; ARoundUp takes a column
  // inside a surrogate pair to the pair's end instead of its start.
  long PositionOf(int AX, int AY, bool ARoundUp = false) const;
  // Tabs expanded and every line break made LF.
  QString NormalizeText(const QString &AText) const;
  // The UTF-8 text LoadLines hands to Scintilla: ALines normalized and joined by LF.
  QByteArray DocumentBytes(const QStringList &ALines) const;
  // Runs one step of a load; when memory runs out, empties the control, ends the load and raises
  // std::bad_alloc.
  void LoadingStep(const std::function<void()> &AStep);
  // The change notifications the memo asks for outside a load.
  void ApplyEventMask();
  // Replaces [AStart, AEnd) and returns the end of the new text.
  long Replace(long AStart, long AEnd, QByteArrayView AText);
  // SetLine's kind of change: outside the undo history where that is safe, the caret and the
  // selection kept at their lines and columns.
  void RewriteRange(long AStart, long AEnd, QByteArrayView AText);
  TSelectionPlace SavedSelection() const;
  // Makes the caret's column the one Up and Down keep to.
  void ForgetCaretColumn();
  void RestoreSelection(const TSelectionPlace &APlace);
  bool ValidMarker(int AIndex) const { return AIndex >= 0 && AIndex < FMarkers.size(); }
  // Bookkeeping for every change Scintilla announces, typing and undo included, and for the
  // steps of the undo history that ReplaceLines recorded.
  void OnModified(int APosition, int AType, const char *, int ALength, int, int, int, int, int AToken);
  // Does the bookkeeping of the change announced last, once Scintilla has made it.
  void SettlePendingChange();
  // Sets Modified and queues the change reports.
  void NoteChange();
  // Keeps only the oldest marker on ALine after a deletion moved others onto it.
  void DropMergedMarkers(int ALine);
  TLineLayout LayoutOf(int AFirst, int ACount) const;
  // Puts line marks and bookmarks of the layout's lines where the layout says, after a
  // replacement of those lines.
  void ApplyLayout(const TLineLayout &ALayout);
  // Takes every line mark and bookmark off the layout's lines.
  void ClearLineMarkers(const TLineLayout &ALayout);
  void OnLayoutStep(int AToken, bool AUndo);
  // Replaces the lines from AFirst, which hold AOld, by ANew (as many).
  void ReplaceLines(int AFirst, const QStringList &AOld, const QStringList &ANew, TLineMarks AMarks);
  // Puts AText, holding as many lines, in place of the ACount lines from AFirst as one change and
  // undo step; the lines AChanged names (counted from AFirst, ascending) get their mark.
  void ReplaceLineBlock(int AFirst, int ACount, QByteArrayView AText, const QList<int> &AChanged);
  // Selects [AStart, AEnd), caret at the end, unfolded and in view.
  void SelectFound(long AStart, long AEnd);
  // Marks the matches on the lines in view when they or the text changed since the last time.
  void UpdateMatchMarks(bool AForce);
  // The change notifications the memo needs while QScintilla's accessibility support is off.
  static constexpr int CQuietEventMask = SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER | SC_MOD_CHANGEFOLD;
  void UpdateLineNumberWidth();
  // Sends the signals an operation held back.
  void ReportPending();
  // Reports a moved caret or a changed selection.
  void CheckCaret();
  // Turns a rectangular or multiple selection back into one continuous selection.
  void KeepOneSelection();

  // The spaces that take the caret on line ALine from its column to the next word start of the
  // nearest non-blank line above; empty when there is none.
  QString SmartTabSpaces() const;
  void HighlightActiveLineText();
  // The line of the program block holding ALine, or -1.
  int ProgramHeaderAbove(int ALine) const;
  bool IsProgramHeader(int ALine) const;
  void PaintCodeBlock(QPainter &APainter, int AHeader, int AFirstVisible, int ALastVisible) const;

  bool FModified = false;
  bool FFullAccessibility = false;
  bool FGutterVisible = true;
  bool FSmartTabs = true;
  bool FCodeBlocks = false;
  QColor FCodeBlockColor;
  bool FActiveLineText = false;
  bool FActiveLineStale = false;
  int FModifiedMarker = -1;
  int FBookmarkMarker = -1;
  QList<TMarker> FMarkers;
  int FNextMarkerId = 0;
  std::optional<TPendingChange> FPending;
  bool FSettleQueued = false;
  // Set while an undo or redo replays a ReplaceLines: its layout step puts marks and markers back.
  bool FReplaying = false;
  QHash<int, TLayoutStep> FLayoutSteps;
  int FNextLayoutToken = 1;
  // Signals of nested operations wait for the outermost one to end.
  int FBatchDepth = 0;
  bool FChangePending = false;
  bool FStatusPending = false;
  int FLineDigits = 0;
  int FMinLineDigits = 3;
  int FLastX = 0;
  int FLastY = 0;
  // The search whose matches are marked, and the lines marked for it.
  std::optional<TTextSearch> FMatchMarks;
  int FMarkedFirst = -1;
  int FMarkedLast = -1;
  // The selected range, -1 for both when nothing is selected.
  long FLastAnchor = -1;
  long FLastCaret = -1;
};
