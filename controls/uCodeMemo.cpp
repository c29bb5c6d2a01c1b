#include "controls/uCodeMemo.h"

#include "controls/uMemoAccessibility.h"
#include "controls/uSciGuards.h"

#include <Qsci/qscicommandset.h>
#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPixmap>
#include <QStringEncoder>
#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

namespace {

enum TMargin { mgNumbers, mgModified, mgSymbols, mgFolding };

const QColor CModifiedColor(0xFF, 0xC8, 0x00);
// Scintilla's indicator that colours the caret line's text.
constexpr int CActiveLineIndicator = 8;
constexpr int CSymbolMarginWidth = 16;
constexpr int CModifiedMarginWidth = 5;
const QColor CSelectionBackground(0x00, 0x00, 0x80);
const QLatin1String CCrLf("\r\n");

bool IsContinuationByte(char AByte) { return (quint8(AByte) & 0xC0) == 0x80; }

// The UTF-16 units of the character a UTF-8 byte starts: none for a continuation byte, two for a
// four-byte sequence (a surrogate pair), one otherwise.
int UnitsOfByte(char AByte) {
  if (IsContinuationByte(AByte)) return 0;
  return quint8(AByte) >= 0xF0 ? 2 : 1;
}

// Calls ARun for every stretch of AText between occurrences of AChar and AFound for every
// occurrence, in text order: the way to rebuild a text with a character replaced in one pass.
template <typename TRun, typename TFound>
void SplitAt(QStringView AText, QChar AChar, TRun ARun, TFound AFound) {
  qsizetype From = 0;
  for (qsizetype At = AText.indexOf(AChar); At >= 0; At = AText.indexOf(AChar, From)) {
    ARun(AText.sliced(From, At - From));
    AFound();
    From = At + 1;
  }
  ARun(AText.sliced(From));
}

// Writes AText to AOut as UTF-8 with each tab as ATabSize spaces; returns the end.
char *AppendExpanded(char *AOut, QStringView AText, QStringEncoder &AEncoder, int ATabSize) {
  SplitAt(
      AText, u'\t', [&AOut, &AEncoder](QStringView ARun) { AOut = AEncoder.appendToBuffer(AOut, ARun); },
      [&AOut, ATabSize] { AOut = std::fill_n(AOut, ATabSize, ' '); });
  return AOut;
}

QPixmap BookmarkPixmap() {
  QPixmap Pixmap(12, 15);
  Pixmap.fill(Qt::transparent);
  QPainter Painter(&Pixmap);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(QColor(0x10, 0x30, 0x80), 1));
  Painter.setBrush(QColor(0x30, 0x70, 0xE0));
  // A ribbon hanging down with a notch cut into its end.
  const QPointF Ribbon[] = {{1.5, 0.5}, {10.5, 0.5}, {10.5, 14.0}, {6.0, 10.0}, {1.5, 14.0}};
  Painter.drawPolygon(Ribbon, int(std::size(Ribbon)));
  return Pixmap;
}

}  // namespace

TCodeMemo::TCodeMemo(QWidget *AOwner) : QsciScintilla(AOwner) {
  setUtf8(true);
  setEolMode(EolUnix);
  Sci(SCI_SETPASTECONVERTENDINGS, 1);
  setWrapMode(WrapNone);
  setTabWidth(8);
  setIndentationsUseTabs(false);
  setFrameStyle(QFrame::NoFrame);
  viewport()->setCursor(Qt::IBeamCursor);
  setSelectionForegroundColor(Qt::white);
  setSelectionBackgroundColor(CSelectionBackground);
  QFont Font(QStringLiteral("Courier New"), 10);
  Font.setStyleHint(QFont::TypeWriter);
  setFont(Font);
  setMarginsFont(Font);

  setMarginType(mgNumbers, NumberMargin);
  setMarginMarkerMask(mgNumbers, 0);
  UpdateLineNumberWidth();

  FModifiedMarker = markerDefine(LeftRectangle);
  setMarkerBackgroundColor(CModifiedColor, FModifiedMarker);
  setMarginType(mgModified, SymbolMargin);
  setMarginWidth(mgModified, CModifiedMarginWidth);
  setMarginMarkerMask(mgModified, 1 << FModifiedMarker);

  FBookmarkMarker = markerDefine(BookmarkPixmap());
  setMarginType(mgSymbols, SymbolMargin);
  setMarginWidth(mgSymbols, CSymbolMarginWidth);
  setMarginMarkerMask(mgSymbols, ~SC_MASK_FOLDERS & ~(1 << FModifiedMarker));

  setFolding(BoxedTreeFoldStyle, mgFolding);

  ApplyEditorKeys();
  SetEnhancedHomeKey(false);
  // One continuous selection: no rectangles, no added selections, no caret beyond a line's end.
  Sci(SCI_SETMULTIPLESELECTION, 0);
  Sci(SCI_SETADDITIONALSELECTIONTYPING, 0);
  Sci(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0);
  Sci(SCI_SETVIRTUALSPACEOPTIONS, SCVS_NONE);

  MemoAccessibility::Register(this);
  ApplyEventMask();
  UpdateAccessibility();
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &TCodeMemo::OnModified);
  // Scintilla reports caret moves of its own (mouse, scrolling) when it paints.
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TCodeMemo::CheckCaret);
  // Scrolling and folding change the lines in view, whose matches are marked.
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { UpdateMatchMarks(false); });
}

TCodeMemo::~TCodeMemo() { MemoAccessibility::Unregister(this); }

long TCodeMemo::Sci(unsigned int AMessage, long AWParam, long ALParam) const {
  return SendScintilla(AMessage, static_cast<unsigned long>(AWParam), ALParam);
}

long TCodeMemo::LineStart(int ALine) const { return Sci(SCI_POSITIONFROMLINE, ALine); }

long TCodeMemo::LineEnd(int ALine) const { return Sci(SCI_GETLINEENDPOSITION, ALine); }

QByteArrayView TCodeMemo::Bytes(long AStart, long AEnd) const {
  if (AEnd <= AStart) return {};
  const long Address = Sci(SCI_GETRANGEPOINTER, AStart, AEnd - AStart);
  return QByteArrayView(reinterpret_cast<const char *>(static_cast<quintptr>(Address)), AEnd - AStart);
}

QString TCodeMemo::CrLfText(long AStart, long AEnd) const {
  const QString Text = QString::fromUtf8(Bytes(AStart, AEnd));
  QString Result;
  // Room for one more break, which Text() appends.
  Result.reserve(Text.size() + Text.count(u'\n') + 2);
  SplitAt(Text, u'\n', [&Result](QStringView ARun) { Result += ARun; }, [&Result] { Result += CCrLf; });
  return Result;
}

int TCodeMemo::ColumnOf(long APosition) const {
  const QByteArrayView Before = Bytes(LineStart(int(Sci(SCI_LINEFROMPOSITION, APosition))), APosition);
  int Units = 0;
  for (const char Byte : Before) Units += UnitsOfByte(Byte);
  return Units;
}

long TCodeMemo::PositionOf(int AX, int AY, bool ARoundUp) const {
  const int Line = std::clamp(AY, 0, LineCount() - 1);
  const long Start = LineStart(Line);
  const QByteArrayView Text = Bytes(Start, LineEnd(Line));
  qsizetype Offset = 0;
  int Units = 0;
  for (; Offset < Text.size(); ++Offset) {
    const int CharUnits = UnitsOfByte(Text[Offset]);
    if (CharUnits == 0) continue;
    if (Units >= AX || (Units + CharUnits > AX && !ARoundUp)) break;
    Units += CharUnits;
  }
  return Start + long(Offset);
}

QString TCodeMemo::NormalizeText(const QString &AText) const {
  const QString Text = ExpandTabs(AText);
  if (!Text.contains(u'\r')) return Text;
  QString Result;
  Result.reserve(Text.size());
  // Every CR becomes LF; the LF of a CR LF pair opens the run after its CR and is dropped there.
  bool AfterCr = false;
  SplitAt(
      Text, u'\r',
      [&Result, &AfterCr](QStringView ARun) { Result += AfterCr && ARun.startsWith(u'\n') ? ARun.sliced(1) : ARun; },
      [&Result, &AfterCr] {
        Result += u'\n';
        AfterCr = true;
      });
  return Result;
}

QByteArray TCodeMemo::DocumentBytes(const QStringList &ALines) const {
  // Encoding line by line straight into one buffer, tabs included, saves the joined copy and the
  // expanded copy of the whole text that the plain way would build.
  qsizetype Characters = ALines.size();
  for (const QString &Line : ALines) Characters += Line.size();
  const int Size = TabSize();
  QStringEncoder Encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QByteArray Bytes(Encoder.requiredSpace(Characters), Qt::Uninitialized);
  qsizetype Used = 0;
  for (const QString &Line : ALines) {
    // A tab takes more bytes than the estimate allows for a character.
    const qsizetype Worst = Line.size() * std::max<qsizetype>(Encoder.requiredSpace(1), Size) + 1;
    if (Bytes.size() - Used < Worst) Bytes.resize(std::max(Bytes.size() * 2, Used + Worst));
    char *Out = AppendExpanded(Bytes.data() + Used, Line, Encoder, Size);
    *Out++ = '\n';
    Used = Out - Bytes.data();
  }
  Bytes.truncate(std::max<qsizetype>(0, Used - 1));
  // Lines should hold no breaks; any that do must not leave a CR, which Scintilla would take for
  // a line end that Lines() does not know.
  return Bytes.contains('\r') ? NormalizeText(QString::fromUtf8(Bytes)).toUtf8() : Bytes;
}

long TCodeMemo::Replace(long AStart, long AEnd, QByteArrayView AText) {
  Sci(SCI_SETTARGETRANGE, AStart, AEnd);
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(AText.size()), AText.isEmpty() ? "" : AText.data());
  return Sci(SCI_GETTARGETEND);
}

void TCodeMemo::RewriteRange(long AStart, long AEnd, QByteArrayView AText) {
  const TSelectionPlace Place = SavedSelection();
  // Without any history no later step can replay at a position this change shifted, so it can
  // stay out of the history as designed; with one it must be recorded to keep undo correct.
  const bool Record = CanUndo() || CanRedo();
  if (!Record) Sci(SCI_SETUNDOCOLLECTION, 0);
  Replace(AStart, AEnd, AText);
  if (!Record) Sci(SCI_SETUNDOCOLLECTION, 1);
  RestoreSelection(Place);
}

TCodeMemo::TSelectionPlace TCodeMemo::SavedSelection() const {
  const long Anchor = Sci(SCI_GETANCHOR);
  const long Caret = Sci(SCI_GETCURRENTPOS);
  return {ColumnOf(Anchor), int(Sci(SCI_LINEFROMPOSITION, Anchor)), ColumnOf(Caret),
          int(Sci(SCI_LINEFROMPOSITION, Caret))};
}

void TCodeMemo::RestoreSelection(const TSelectionPlace &APlace) {
  Sci(SCI_SETSELECTION, PositionOf(APlace.CaretX, APlace.CaretY), PositionOf(APlace.AnchorX, APlace.AnchorY));
}

int TCodeMemo::LineCount() const { return int(Sci(SCI_GETLINECOUNT)); }

QString TCodeMemo::Line(int AIndex) const {
  if (AIndex < 0 || AIndex >= LineCount()) return {};
  return QString::fromUtf8(Bytes(LineStart(AIndex), LineEnd(AIndex)));
}

QStringList TCodeMemo::Lines() const { return QString::fromUtf8(Bytes(0, Sci(SCI_GETLENGTH))).split(u'\n'); }

QStringList TCodeMemo::Lines(int AFirst, int ALast) const {
  const int First = std::max(0, AFirst);
  const int Last = std::min(LineCount() - 1, ALast);
  if (First > Last) return {};
  return QString::fromUtf8(Bytes(LineStart(First), LineEnd(Last))).split(u'\n');
}

void TCodeMemo::SetLine(int AIndex, const QString &AText) {
  if (AIndex < 0 || AIndex >= LineCount()) return;
  const QByteArray Text = NormalizeText(AText).toUtf8();
  const long Start = LineStart(AIndex);
  const long End = LineEnd(AIndex);
  if (Bytes(Start, End) == Text) return;
  TEditBatch Batch(*this);
  RewriteRange(Start, End, Text);
}

QString TCodeMemo::Text() const {
  QString Text = CrLfText(0, Sci(SCI_GETLENGTH));
  Text += CCrLf;
  return Text;
}

void TCodeMemo::SetText(const QString &AText) {
  TEditBatch Batch(*this);
  QString Normal = NormalizeText(AText);
  if (Normal.endsWith(u'\n')) Normal.chop(1);
  const QByteArray New = Normal.toUtf8();
  const QByteArrayView Old = Bytes(0, Sci(SCI_GETLENGTH));
  // Only the part that differs is replaced, so markers and line marks elsewhere stay where they
  // are; both ends of that part are kept on character boundaries.
  qsizetype Prefix = std::mismatch(Old.begin(), Old.end(), New.begin(), New.end()).first - Old.begin();
  while (Prefix > 0 && ((Prefix < Old.size() && IsContinuationByte(Old[Prefix])) ||
                        (Prefix < New.size() && IsContinuationByte(New[Prefix]))))
    --Prefix;
  const qsizetype SuffixLimit = std::min(Old.size(), New.size()) - Prefix;
  qsizetype Suffix = 0;
  while (Suffix < SuffixLimit && Old[Old.size() - 1 - Suffix] == New[New.size() - 1 - Suffix]) ++Suffix;
  while (Suffix > 0 && IsContinuationByte(Old[Old.size() - Suffix])) --Suffix;
  const qsizetype OldEnd = Old.size() - Suffix;
  if (Prefix < OldEnd || Prefix < New.size() - Suffix)
    Replace(Prefix, OldEnd, QByteArrayView(New).sliced(Prefix, New.size() - Suffix - Prefix));
  FModified = true;
  FStatusPending = true;
  Sci(SCI_GOTOPOS, 0);
}

void TCodeMemo::LoadLines(const QStringList &ALines) { LoadMemoText(DocumentBytes(ALines)); }

qsizetype TCodeMemo::MemoTextSize(QStringView AText, int ATabSize) {
  // Each character's most: a surrogate is counted as three bytes, as a lone one takes (the
  // replacement character); a pair takes four of those six. Kept branch-free for the compiler.
  const auto *Units = reinterpret_cast<const char16_t *>(AText.data());
  const qsizetype Length = AText.size();
  qsizetype Extra = 0;
  qsizetype Tabs = 0;
  // Blocks of a fixed size, which the compiler turns into vector code: this runs over every
  // character of a file that may hold hundreds of millions.
  constexpr qsizetype CBlock = 64;
  const auto Count = [&](qsizetype AFrom, qsizetype ATo) {
    quint16 BlockExtra = 0;
    quint16 BlockTabs = 0;
    for (qsizetype I = AFrom; I < ATo; ++I) {
      const char16_t Code = Units[I];
      BlockExtra += quint16((Code >= 0x80) + (Code >= 0x800));
      BlockTabs += quint16(Code == u'\t');
    }
    Extra += BlockExtra;
    Tabs += BlockTabs;
  };
  qsizetype From = 0;
  for (; From + CBlock <= Length; From += CBlock) Count(From, From + CBlock);
  Count(From, Length);
  return Length + Extra + Tabs * (ATabSize - 1);
}

QByteArray TCodeMemo::MemoText(QStringView AText, int ATabSize) {
  // A break at the very end closes the last line rather than opening another.
  if (AText.endsWith(u"\r\n"))
    AText.chop(2);
  else if (AText.endsWith(u'\n') || AText.endsWith(u'\r'))
    AText.chop(1);
  // Sized for the most it can take, so that a file of hundreds of megabytes asks for one block.
  QByteArray Bytes(MemoTextSize(AText, ATabSize), Qt::Uninitialized);
  QStringEncoder Encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  char *Out = Bytes.data();
  // Every CR becomes LF; the LF of a CR LF pair opens the run after its CR and is dropped there.
  bool AfterCr = false;
  SplitAt(
      AText, u'\r',
      [&](QStringView ARun) {
        Out = AppendExpanded(Out, AfterCr && ARun.startsWith(u'\n') ? ARun.sliced(1) : ARun, Encoder, ATabSize);
      },
      [&] {
        *Out++ = '\n';
        AfterCr = true;
      });
  Bytes.truncate(Out - Bytes.constData());
  return Bytes;
}

void TCodeMemo::LoadText(const QString &AText) { LoadMemoText(MemoText(AText, TabSize())); }

void TCodeMemo::LoadMemoText(QByteArrayView AText) {
  StartLoading(AText.size());
  AppendLoading(AText);
  FinishLoading();
}

void TCodeMemo::LoadingStep(const std::function<void()> &AStep) {
  try {
    AStep();
    if (Sci(SCI_GETSTATUS) != SC_STATUS_BADALLOC) return;
    Sci(SCI_SETSTATUS, SC_STATUS_OK);
  } catch (const std::bad_alloc &) {
  }
  // Whatever part of the text made it in goes again: a document holds a file's whole text or
  // none of it.
  Sci(SCI_CLEARALL);
  Sci(SCI_SETUNDOCOLLECTION, 1);
  ApplyEventMask();
  throw std::bad_alloc();
}

void TCodeMemo::StartLoading(qsizetype ASize) {
  // No notifications while loading: the memo's bookkeeping would take every loaded line for an
  // edited one.
  Sci(SCI_SETMODEVENTMASK, 0);
  Sci(SCI_SETUNDOCOLLECTION, 0);
  Sci(SCI_CLEARALL);
  Sci(SCI_MARKERDELETEALL, -1);
  // Room for the whole text at once: grown piece by piece, the buffer would be copied as it
  // doubles, needing twice the memory for a moment.
  LoadingStep([this, ASize] { Sci(SCI_ALLOCATE, long(ASize) + 1); });
}

void TCodeMemo::AppendLoading(QByteArrayView AText) {
  LoadingStep([this, AText] { SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(AText.size()), AText.data()); });
}

void TCodeMemo::FinishLoading() {
  TEditBatch Batch(*this);
  Sci(SCI_SETUNDOCOLLECTION, 1);
  ApplyEventMask();
  UpdateLineNumberWidth();
  Sci(SCI_EMPTYUNDOBUFFER);
  Sci(SCI_SETSAVEPOINT);
  FLayoutSteps.clear();
  FMarkers.clear();
  FModified = false;
  FChangePending = true;
  FStatusPending = true;
  Sci(SCI_GOTOPOS, 0);
  // The line numbers' margin grew with the text after the view had placed itself.
  Sci(SCI_SETXOFFSET, 0);
  UpdateAccessibility();
}

int TCodeMemo::TabSize() const { return tabWidth(); }

void TCodeMemo::SetTabSize(int ASize) { setTabWidth(std::max(1, ASize)); }

QString TCodeMemo::ExpandTabs(const QString &AText) const {
  if (!AText.contains(u'\t')) return AText;
  const QString Spaces(TabSize(), u' ');
  QString Text;
  Text.reserve(AText.size() + AText.count(u'\t') * (Spaces.size() - 1));
  SplitAt(AText, u'\t', [&Text](QStringView ARun) { Text += ARun; }, [&Text, &Spaces] { Text += Spaces; });
  return Text;
}

int TCodeMemo::CurX() const { return ColumnOf(Sci(SCI_GETCURRENTPOS)); }

int TCodeMemo::CurY() const { return int(Sci(SCI_LINEFROMPOSITION, Sci(SCI_GETCURRENTPOS))); }

void TCodeMemo::SetCursor(int AX, int AY) {
  TEditBatch Batch(*this);
  const long Position = PositionOf(AX, AY);
  // Typing on a line hidden in a folded block would change text the user cannot see.
  Sci(SCI_ENSUREVISIBLEENFORCEPOLICY, Sci(SCI_LINEFROMPOSITION, Position));
  Sci(SCI_GOTOPOS, Position);
  ForgetCaretColumn();
}

void TCodeMemo::ForgetCaretColumn() {
  // Up and Down aim for the column Scintilla remembers; after a move by the program that is the
  // caret's new column, not the one the user last moved from.
  Sci(SCI_CHOOSECARETX);
}

int TCodeMemo::SelStartX() const { return ColumnOf(Sci(SCI_GETANCHOR)); }

int TCodeMemo::SelStartY() const { return int(Sci(SCI_LINEFROMPOSITION, Sci(SCI_GETANCHOR))); }

int TCodeMemo::SelEndX() const { return CurX(); }

int TCodeMemo::SelEndY() const { return CurY(); }

void TCodeMemo::SetSelStart(int AX, int AY) {
  TEditBatch Batch(*this);
  Sci(SCI_SETSEL, PositionOf(AX, AY), Sci(SCI_GETCURRENTPOS));
  ForgetCaretColumn();
}

void TCodeMemo::SetSelEnd(int AX, int AY) {
  TEditBatch Batch(*this);
  Sci(SCI_SETSEL, Sci(SCI_GETANCHOR), PositionOf(AX, AY));
  ForgetCaretColumn();
}

QString TCodeMemo::Selection() const { return CrLfText(Sci(SCI_GETSELECTIONSTART), Sci(SCI_GETSELECTIONEND)); }

void TCodeMemo::SelectAll() {
  TEditBatch Batch(*this);
  Sci(SCI_SELECTALL);
}

void TCodeMemo::DeleteSelection() {
  const long Start = Sci(SCI_GETSELECTIONSTART);
  const long End = Sci(SCI_GETSELECTIONEND);
  if (Start == End) return;
  TEditBatch Batch(*this);
  Replace(Start, End, {});
  Sci(SCI_GOTOPOS, Start);
  ForgetCaretColumn();
}

void TCodeMemo::InsertText(const QString &AText) {
  TEditBatch Batch(*this);
  // The target replacement is one undo step, the removed selection included.
  const long End = Replace(Sci(SCI_GETSELECTIONSTART), Sci(SCI_GETSELECTIONEND), NormalizeText(AText).toUtf8());
  Sci(SCI_GOTOPOS, End);
  ForgetCaretColumn();
}

void TCodeMemo::InsertTextAtXY(const QString &AText, int AX, int AY) {
  TEditBatch Batch(*this);
  SetCursor(AX, AY);
  InsertText(AText);
}

void TCodeMemo::DeleteTextAtXY(int AX, int AY, int ACount) {
  if (AY < 0 || AY >= LineCount() || ACount <= 0) return;
  const int From = std::max(0, AX);
  const long Start = PositionOf(From, AY);
  const long End = PositionOf(int(std::min<qint64>(qint64(From) + ACount, INT_MAX)), AY, true);
  if (Start == End) return;
  TEditBatch Batch(*this);
  RewriteRange(Start, End, {});
}

bool TCodeMemo::CanCopy() const { return Sci(SCI_GETSELECTIONSTART) != Sci(SCI_GETSELECTIONEND); }

void TCodeMemo::CutToClipBoard() {
  TEditBatch Batch(*this);
  cut();
}

void TCodeMemo::CopyToClipBoard() { copy(); }

void TCodeMemo::PasteFromClipBoard() {
  TEditBatch Batch(*this);
  paste();
}

QByteArray TCodeMemo::fromMimeData(const QMimeData *ASource, bool &ARectangular) const {
  // Paste keys, PasteFromClipBoard and drops all take their text from here; Scintilla converts
  // the line breaks itself.
  const QByteArray Text = QsciScintilla::fromMimeData(ASource, ARectangular);
  // A block copied as a rectangle elsewhere arrives as plain lines.
  ARectangular = false;
  return Text.contains('\t') ? ExpandTabs(QString::fromUtf8(Text)).toUtf8() : Text;
}

bool TCodeMemo::CanUndo() const { return Sci(SCI_CANUNDO) != 0; }

bool TCodeMemo::CanRedo() const { return Sci(SCI_CANREDO) != 0; }

void TCodeMemo::Undo() {
  TEditBatch Batch(*this);
  undo();
}

void TCodeMemo::Redo() {
  TEditBatch Batch(*this);
  redo();
}

void TCodeMemo::SetModified(bool AModified) {
  TEditBatch Batch(*this);
  FModified = AModified;
  if (!AModified) {
    Sci(SCI_EMPTYUNDOBUFFER);
    Sci(SCI_SETSAVEPOINT);
    FLayoutSteps.clear();
  }
  FStatusPending = true;
}

void TCodeMemo::ClearModified() { Sci(SCI_MARKERDELETEALL, FModifiedMarker); }

bool TCodeMemo::LineModified(int ALine) const { return (Sci(SCI_MARKERGET, ALine) & (1 << FModifiedMarker)) != 0; }

void TCodeMemo::SetLineModified(int ALine) {
  if (!LineModified(ALine)) Sci(SCI_MARKERADD, ALine, FModifiedMarker);
}

void TCodeMemo::SetModifiedMarkColor(const QColor &AColor) { setMarkerBackgroundColor(AColor, FModifiedMarker); }

int TCodeMemo::AddMarker(int ALine) {
  if (ALine < 0 || ALine >= LineCount() || MarkerAtLine(ALine) >= 0) return -1;
  FMarkers.append({int(Sci(SCI_MARKERADD, ALine, FBookmarkMarker)), QString(), FNextMarkerId++});
  return int(FMarkers.size()) - 1;
}

int TCodeMemo::MarkerAtLine(int ALine) const {
  // Finding a marker's line walks the document, so lines without one are ruled out first.
  if ((Sci(SCI_MARKERGET, ALine) & (1 << FBookmarkMarker)) == 0) return -1;
  for (int I = 0; I < FMarkers.size(); ++I)
    if (MarkerLine(I) == ALine) return I;
  return -1;
}

int TCodeMemo::MarkerCount() const { return int(FMarkers.size()); }

int TCodeMemo::MarkerLine(int AIndex) const {
  return ValidMarker(AIndex) ? int(Sci(SCI_MARKERLINEFROMHANDLE, FMarkers[AIndex].Handle)) : -1;
}

QString TCodeMemo::MarkerText(int AIndex) const { return ValidMarker(AIndex) ? FMarkers[AIndex].Text : QString(); }

void TCodeMemo::SetMarkerText(int AIndex, const QString &AText) {
  if (ValidMarker(AIndex)) FMarkers[AIndex].Text = AText;
}

QString TCodeMemo::MarkerDisplayName(int AIndex) const {
  const QString Text = MarkerText(AIndex);
  return Text.isEmpty() ? QStringLiteral("Bookmark %1").arg(AIndex + 1) : Text;
}

void TCodeMemo::DeleteMarker(int AIndex) {
  if (!ValidMarker(AIndex)) return;
  Sci(SCI_MARKERDELETEHANDLE, FMarkers[AIndex].Handle);
  FMarkers.removeAt(AIndex);
}

void TCodeMemo::ClearMarkers() {
  Sci(SCI_MARKERDELETEALL, FBookmarkMarker);
  FMarkers.clear();
}

void TCodeMemo::RefreshMemo() { viewport()->update(); }

void TCodeMemo::SetMinLineDigits(int ADigits) {
  FMinLineDigits = ADigits;
  UpdateLineNumberWidth();
}

void TCodeMemo::UpdateLineNumberWidth() {
  // Room for three digits at least (about 50 pixels with the padding), growing with the line count.
  const int Digits = FGutterVisible ? std::max(FMinLineDigits, int(QString::number(LineCount()).size())) : 0;
  if (Digits == FLineDigits) return;
  FLineDigits = Digits;
  if (Digits == 0)
    setMarginWidth(mgNumbers, 0);
  else
    setMarginWidth(mgNumbers, QString(Digits + 3, u'9'));
}

void TCodeMemo::ReportPending() {
  SettlePendingChange();
  if (FChangePending) UpdateMatchMarks(true);
  if (std::exchange(FChangePending, false)) emit MemoChange();
  if (std::exchange(FStatusPending, false)) emit MemoStatusChange();
  CheckCaret();
}

void TCodeMemo::CheckCaret() {
  KeepOneSelection();
  const long Caret = Sci(SCI_GETCURRENTPOS);
  const long Anchor = Sci(SCI_GETANCHOR);
  const bool Selected = Anchor != Caret;
  const long SelAnchor = Selected ? Anchor : -1;
  const long SelCaret = Selected ? Caret : -1;
  const bool SelectionMoved = SelAnchor != FLastAnchor || SelCaret != FLastCaret;
  const int Y = int(Sci(SCI_LINEFROMPOSITION, Caret));
  const int X = ColumnOf(Caret);
  const bool LineMoved = Y != FLastY;
  const bool ColumnMoved = X != FLastX;
  FLastAnchor = SelAnchor;
  FLastCaret = SelCaret;
  FLastY = Y;
  FLastX = X;
  // The caret line's colouring follows the caret to another line, and a changed text's line ends.
  if (FActiveLineText && (LineMoved || FActiveLineStale)) HighlightActiveLineText();
  FActiveLineStale = false;
  if (SelectionMoved) emit MemoSelectionChange();
  if (LineMoved) emit MemoActiveLineChange(Y);
  if (ColumnMoved) emit MemoColumnChange(X);
}

void TCodeMemo::KeepOneSelection() {
  // Whatever way Scintilla found to make a rectangle or a second selection, the document keeps
  // one continuous stretch between the main selection's ends.
  if (Sci(SCI_GETSELECTIONS) == 1 && !Sci(SCI_SELECTIONISRECTANGLE)) return;
  const long Anchor = Sci(SCI_GETANCHOR);
  const long Caret = Sci(SCI_GETCURRENTPOS);
  Sci(SCI_SETSELECTIONMODE, SC_SEL_STREAM);
  Sci(SCI_SETSEL, Anchor, Caret);
}

void TCodeMemo::focusInEvent(QFocusEvent *AEvent) {
  QsciScintilla::focusInEvent(AEvent);
  emit MemoEnter();
}

void TCodeMemo::mouseReleaseEvent(QMouseEvent *AEvent) {
  {
    TEditBatch Batch(*this);
    QsciScintilla::mouseReleaseEvent(AEvent);
  }
  emit MemoMouseUp(AEvent->button(), AEvent->globalPosition().toPoint());
}

void TCodeMemo::contextMenuEvent(QContextMenuEvent *AEvent) {
  // The document opens its own menu on the right button's release (MemoMouseUp).
  AEvent->accept();
}

void TCodeMemo::keyPressEvent(QKeyEvent *AEvent) {
  // The control would also act on keys outside its map (moving with Alt held, typing letters
  // with Ctrl+Shift or Alt held): only the chosen keys and plain typing reach it.
  if (!IsEditorKey(AEvent) && !IsTyping(AEvent)) {
    AEvent->ignore();
    return;
  }
  // One report per key, made before the key returns rather than at the next paint.
  TEditBatch Batch(*this);
  if (FSmartTabs && AEvent->key() == Qt::Key_Tab && AEvent->modifiers() == Qt::NoModifier && !hasSelectedText()) {
    const QString Spaces = SmartTabSpaces();
    if (!Spaces.isEmpty()) {
      InsertText(Spaces);
      AEvent->accept();
      return;
    }
  }
  QsciScintilla::keyPressEvent(AEvent);
}

QString TCodeMemo::SmartTabSpaces() const {
  const int X = CurX();
  for (int Above = CurY() - 1; Above >= 0; --Above) {
    const QString Text = Line(Above);
    if (Text.trimmed().isEmpty()) continue;
    // Past the word under the caret's column, then past the blanks after it.
    int Target = X;
    while (Target < Text.size() && Text[Target] != u' ') ++Target;
    while (Target < Text.size() && Text[Target] == u' ') ++Target;
    return Target < Text.size() ? QString(Target - X, u' ') : QString();
  }
  return QString();
}

void TCodeMemo::SetGutterVisible(bool AVisible) {
  FGutterVisible = AVisible;
  setMarginWidth(mgModified, AVisible ? CModifiedMarginWidth : 0);
  setMarginWidth(mgSymbols, AVisible ? CSymbolMarginWidth : 0);
  setFolding(AVisible ? BoxedTreeFoldStyle : NoFoldStyle, mgFolding);
  UpdateLineNumberWidth();
}

void TCodeMemo::SetGutterColors(const QColor &ABackground, const QColor &ALineNumbers, const QColor &AFoldLines) {
  setMarginsBackgroundColor(ABackground);
  setMarginsForegroundColor(ALineNumbers);
  setFoldMarginColors(ABackground, ABackground);
  for (int Marker = int(SC_MARKNUM_FOLDEREND); Marker <= int(SC_MARKNUM_FOLDEROPEN); ++Marker) {
    setMarkerForegroundColor(ABackground, Marker);
    setMarkerBackgroundColor(AFoldLines, Marker);
  }
}

void TCodeMemo::SetEnhancedHomeKey(bool AOn) {
  // Through the command set, which the control also asks whether a key is its own.
  QsciCommandSet *Commands = standardCommands();
  const auto Bind = [Commands](QKeyCombination AKey, QsciCommand::Command AFrom, QsciCommand::Command ATo) {
    Commands->find(AFrom)->setKey(0);
    Commands->find(ATo)->setKey(AKey.toCombined());
  };
  using C = QsciCommand;
  Bind(QKeyCombination(Qt::Key_Home), AOn ? C::Home : C::VCHome, AOn ? C::VCHome : C::Home);
  Bind(Qt::SHIFT | Qt::Key_Home, AOn ? C::HomeExtend : C::VCHomeExtend, AOn ? C::VCHomeExtend : C::HomeExtend);
}

const QList<TCodeMemo::TEditorKey> &TCodeMemo::EditorKeys() {
  using C = QsciCommand;
  static const QList<TEditorKey> Keys = {
      {QKeyCombination(Qt::Key_Left), C::CharLeft},
      {Qt::SHIFT | Qt::Key_Left, C::CharLeftExtend},
      {QKeyCombination(Qt::Key_Right), C::CharRight},
      {Qt::SHIFT | Qt::Key_Right, C::CharRightExtend},
      {Qt::CTRL | Qt::Key_Left, C::WordLeft},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_Left, C::WordLeftExtend},
      {Qt::CTRL | Qt::Key_Right, C::WordRight},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_Right, C::WordRightExtend},
      {QKeyCombination(Qt::Key_Up), C::LineUp},
      {Qt::SHIFT | Qt::Key_Up, C::LineUpExtend},
      {QKeyCombination(Qt::Key_Down), C::LineDown},
      {Qt::SHIFT | Qt::Key_Down, C::LineDownExtend},
      {QKeyCombination(Qt::Key_Home), C::Home},
      {Qt::SHIFT | Qt::Key_Home, C::HomeExtend},
      {QKeyCombination(Qt::Key_End), C::LineEnd},
      {Qt::SHIFT | Qt::Key_End, C::LineEndExtend},
      {QKeyCombination(Qt::Key_PageUp), C::PageUp},
      {Qt::SHIFT | Qt::Key_PageUp, C::PageUpExtend},
      {QKeyCombination(Qt::Key_PageDown), C::PageDown},
      {Qt::SHIFT | Qt::Key_PageDown, C::PageDownExtend},
      {Qt::CTRL | Qt::Key_Home, C::DocumentStart},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_Home, C::DocumentStartExtend},
      {Qt::CTRL | Qt::Key_End, C::DocumentEnd},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_End, C::DocumentEndExtend},
      {QKeyCombination(Qt::Key_Backspace), C::DeleteBack},
      // Shift held on while typing capitals must not turn Backspace or Enter into nothing.
      {Qt::SHIFT | Qt::Key_Backspace, C::DeleteBack},
      {Qt::CTRL | Qt::Key_Backspace, C::DeleteWordLeft},
      {QKeyCombination(Qt::Key_Delete), C::Delete},
      {Qt::CTRL | Qt::Key_Delete, C::DeleteWordRight},
      {QKeyCombination(Qt::Key_Return), C::Newline},
      {Qt::SHIFT | Qt::Key_Return, C::Newline},
      {QKeyCombination(Qt::Key_Tab), C::Tab},
      {Qt::SHIFT | Qt::Key_Backtab, C::Backtab},
      {QKeyCombination(Qt::Key_Insert), C::EditToggleOvertype},
      {Qt::CTRL | Qt::Key_Z, C::Undo},
      {Qt::CTRL | Qt::Key_Y, C::Redo},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, C::Redo},
  };
  return Keys;
}

void TCodeMemo::ApplyEditorKeys() {
  Sci(SCI_CLEARALLCMDKEYS);
  QsciCommandSet *Commands = standardCommands();
  Commands->clearKeys();
  Commands->clearAlternateKeys();
  for (const TEditorKey &Key : EditorKeys()) {
    QsciCommand *Command = Commands->find(Key.Command);
    // A command holds two keys at most.
    Q_ASSERT(Command->alternateKey() == 0);
    if (Command->key() == 0)
      Command->setKey(Key.Key.toCombined());
    else
      Command->setAlternateKey(Key.Key.toCombined());
  }
}

QKeyCombination TCodeMemo::PressedKey(const QKeyEvent *AEvent) {
  const Qt::Key Key = AEvent->key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(AEvent->key());
  return QKeyCombination(AEvent->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier), Key);
}

bool TCodeMemo::IsEditorKey(const QKeyEvent *AEvent) {
  const QKeyCombination Pressed = PressedKey(AEvent);
  return std::any_of(EditorKeys().begin(), EditorKeys().end(),
                     [Pressed](const TEditorKey &AKey) { return AKey.Key == Pressed; });
}

bool TCodeMemo::IsTyping(const QKeyEvent *AEvent) {
  const QString Text = AEvent->text();
  return (PressedKey(AEvent).keyboardModifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && !Text.isEmpty() &&
         std::all_of(Text.begin(), Text.end(), [](QChar AChar) { return AChar.isPrint(); });
}

bool TCodeMemo::WindowCommandTakes(const QKeyEvent *AEvent) const {
  const QKeySequence Pressed(PressedKey(AEvent));
  const QList<QAction *> Commands = window()->actions();
  return std::any_of(Commands.begin(), Commands.end(), [&Pressed](const QAction *ACommand) {
    return ACommand->isEnabled() && ACommand->shortcuts().contains(Pressed);
  });
}

bool TCodeMemo::event(QEvent *AEvent) {
  // The control claims every key of its own map before shortcuts are looked at; an enabled
  // command of the window that owns the key gets it instead.
  if (AEvent->type() == QEvent::ShortcutOverride && WindowCommandTakes(static_cast<QKeyEvent *>(AEvent))) {
    AEvent->ignore();
    return true;
  }
  return QsciScintilla::event(AEvent);
}

void TCodeMemo::wheelEvent(QWheelEvent *AEvent) {
  // The font size is a setting: Ctrl with the wheel scrolls like the wheel alone instead of
  // zooming to a size nothing shows or resets.
  if (!(AEvent->modifiers() & Qt::ControlModifier)) return QsciScintilla::wheelEvent(AEvent);
  QWheelEvent Plain(AEvent->position(), AEvent->globalPosition(), AEvent->pixelDelta(), AEvent->angleDelta(),
                    AEvent->buttons(), AEvent->modifiers() & ~Qt::ControlModifier, AEvent->phase(),
                    AEvent->inverted(), AEvent->source(), AEvent->pointingDevice());
  QsciScintilla::wheelEvent(&Plain);
  AEvent->setAccepted(Plain.isAccepted());
}

template <typename THandler>
void TCodeMemo::PassWithoutSelectionModifiers(QMouseEvent *AEvent, THandler AHandler) {
  // Ctrl (and, depending on the platform, Alt or Super) with the mouse starts a rectangle.
  const Qt::KeyboardModifiers CSelectionModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (!(AEvent->modifiers() & CSelectionModifiers)) return AHandler(AEvent);
  QMouseEvent Plain(AEvent->type(), AEvent->position(), AEvent->scenePosition(), AEvent->globalPosition(),
                    AEvent->button(), AEvent->buttons(), AEvent->modifiers() & ~CSelectionModifiers,
                    AEvent->source(), AEvent->pointingDevice());
  Plain.setTimestamp(AEvent->timestamp());
  AHandler(&Plain);
  AEvent->setAccepted(Plain.isAccepted());
}

void TCodeMemo::mousePressEvent(QMouseEvent *AEvent) {
  if (AEvent->button() == Qt::RightButton) MoveCaretForMenu(AEvent->position().toPoint());
  const bool CtrlClick = AEvent->button() == Qt::LeftButton && AEvent->modifiers() == Qt::ControlModifier;
  PassWithoutSelectionModifiers(AEvent, [this](QMouseEvent *APlain) { QsciScintilla::mousePressEvent(APlain); });
  // The caret is at the clicked place by now.
  if (CtrlClick) emit MemoCtrlClick();
}

void TCodeMemo::MoveCaretForMenu(const QPoint &APoint) {
  // The context menu's commands act at the caret: a click beside the selection is where the user
  // means them to act, a click on it keeps the selection for them.
  const long Position = Sci(SCI_POSITIONFROMPOINT, APoint.x(), APoint.y());
  const long Start = Sci(SCI_GETSELECTIONSTART);
  const long End = Sci(SCI_GETSELECTIONEND);
  if (Start != End && Position >= Start && Position <= End) return;
  TEditBatch Batch(*this);
  Sci(SCI_GOTOPOS, Position);
  ForgetCaretColumn();
}

void TCodeMemo::mouseMoveEvent(QMouseEvent *AEvent) {
  PassWithoutSelectionModifiers(AEvent, [this](QMouseEvent *APlain) { QsciScintilla::mouseMoveEvent(APlain); });
}

void TCodeMemo::mouseDoubleClickEvent(QMouseEvent *AEvent) {
  PassWithoutSelectionModifiers(AEvent, [this](QMouseEvent *APlain) { QsciScintilla::mouseDoubleClickEvent(APlain); });
}

void TCodeMemo::SetSmartTabs(bool AOn) { FSmartTabs = AOn; }

void TCodeMemo::SetActiveLine(bool AOn, const QColor &AText, const QColor &ABackground) {
  setCaretLineVisible(AOn);
  setCaretLineBackgroundColor(ABackground);
  Sci(SCI_INDICSETSTYLE, CActiveLineIndicator, INDIC_TEXTFORE);
  SendScintilla(SCI_INDICSETFORE, CActiveLineIndicator, AText);
  FActiveLineText = AOn;
  HighlightActiveLineText();
}

void TCodeMemo::HighlightActiveLineText() {
  // Scintilla has no text colour for the caret line: an indicator over the line gives it. The
  // indicator travels with its text, so an edit above may have carried it off the line it was put
  // on: it is cleared wherever it is, which costs the same at any size.
  Sci(SCI_SETINDICATORCURRENT, CActiveLineIndicator);
  Sci(SCI_INDICATORCLEARRANGE, 0, Sci(SCI_GETLENGTH));
  if (!FActiveLineText) return;
  const int Line = CurY();
  Sci(SCI_INDICATORFILLRANGE, LineStart(Line), LineEnd(Line) - LineStart(Line));
}

void TCodeMemo::SetCodeBlocks(bool AShow, const QColor &AColor) {
  FCodeBlocks = AShow;
  FCodeBlockColor = AColor;
  RefreshMemo();
}

bool TCodeMemo::IsProgramHeader(int ALine) const {
  if ((Sci(SCI_GETFOLDLEVEL, ALine) & SC_FOLDLEVELHEADERFLAG) == 0) return false;
  const QString Text = Line(ALine).trimmed();
  return Text.startsWith(QLatin1String("program"), Qt::CaseInsensitive) &&
         (Text.size() == 7 || !(Text[7].isLetterOrNumber() || Text[7] == u'_'));
}

int TCodeMemo::ProgramHeaderAbove(int ALine) const {
  // Scintilla finds a parent by walking back line by line, to the very start for a line outside
  // every block: it is asked only while the line is inside one.
  const auto InsideBlock = [this](int ALine) {
    return (Sci(SCI_GETFOLDLEVEL, ALine) & SC_FOLDLEVELNUMBERMASK) > SC_FOLDLEVELBASE;
  };
  for (int Line = ALine; InsideBlock(Line);) {
    const int Header = int(Sci(SCI_GETFOLDPARENT, Line));
    if (Header < 0) break;
    if (IsProgramHeader(Header)) return Header;
    Line = Header;
  }
  return -1;
}

void TCodeMemo::PaintCodeBlock(QPainter &APainter, int AHeader, int AFirstVisible, int ALastVisible) const {
  const int Last = int(Sci(SCI_GETLASTCHILD, AHeader, -1));
  const int From = std::max(AHeader + 1, AFirstVisible);
  const int To = std::min(Last, ALastVisible);
  if (From > To) return;
  // Under the first letter of "program".
  const QString Header = Line(AHeader);
  int Indent = 0;
  while (Indent < Header.size() && Header[Indent] == u' ') ++Indent;
  const long Position = PositionOf(Indent, AHeader);
  const int X = int(Sci(SCI_POINTXFROMPOSITION, 0, Position)) + 2;
  const int Height = int(Sci(SCI_TEXTHEIGHT, 0));
  const int Top = int(Sci(SCI_GETFIRSTVISIBLELINE));
  const int Y1 = int(Sci(SCI_VISIBLEFROMDOCLINE, From) - Top) * Height;
  const int Y2 = int(Sci(SCI_VISIBLEFROMDOCLINE, To) - Top) * Height + Height;
  APainter.drawLine(X, Y1, X, Y2);
}

void TCodeMemo::paintEvent(QPaintEvent *AEvent) {
  QsciScintilla::paintEvent(AEvent);
  if (!FCodeBlocks) return;
  const int Top = int(Sci(SCI_GETFIRSTVISIBLELINE));
  const int First = int(Sci(SCI_DOCLINEFROMVISIBLE, Top));
  const int Last = int(Sci(SCI_DOCLINEFROMVISIBLE, Top + Sci(SCI_LINESONSCREEN)));
  QPainter Painter(viewport());
  Painter.setPen(QPen(FCodeBlockColor, 1));
  // The block around the first line shown, then every block that starts on screen.
  const int Enclosing = ProgramHeaderAbove(First);
  if (Enclosing >= 0) PaintCodeBlock(Painter, Enclosing, First, Last);
  for (int Line = First; Line <= Last; ++Line)
    if (IsProgramHeader(Line)) PaintCodeBlock(Painter, Line, First, Last);
}

void TCodeMemo::ClearLanguage() {
  const TQuietEdits Quiet(*this);
  Sci(SCI_FOLDALL, SC_FOLDACTION_EXPAND);
  Sci(SCI_CLEARDOCUMENTSTYLE);
  for (int Line = 0, Count = LineCount(); Line < Count; ++Line) Sci(SCI_SETFOLDLEVEL, Line, SC_FOLDLEVELBASE);
  RefreshMemo();
}

void TCodeMemo::SetAntialiasing(bool AOn) {
  Sci(SCI_SETFONTQUALITY, AOn ? SC_EFF_QUALITY_ANTIALIASED : SC_EFF_QUALITY_NON_ANTIALIASED);
}
