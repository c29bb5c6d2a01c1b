/*
 * Runs an editor's completion list and parameter hint. TCompletionWords holds entries and
 * signature lines, indexed by name. TCompletionModel shows those entries plus extras from a
 * gathering callback, narrowed by a case-folded prefix. TCompletion filters the memo's events:
 * Ctrl+Space or a typed "." opens the list, and Ctrl+Shift+Space or a typed "(" shows the hint.
 * Keys that need a follow-up are sent on to the memo, and the list and hint are then refreshed
 * against the new text and caret. Both popups are parentless tooltip windows that never take
 * focus.
 */
#include "controls/uCompletion.h"

#include "common/uApplication.h"
#include "controls/uCallParser.h"
#include "controls/uCodeMemo.h"
#include "controls/uStyler.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Fixed popup size in pixels.
constexpr int CListWidth = 400;
constexpr int CListHeight = 204;
constexpr int CGlyphSize = 16;
// Categories run from 1 to 5; slot 0 of each per-category array is the fallback for any other
// value.
constexpr int CCategoryCount = 5;

QPixmap CategoryGlyph(int ACategory) {
  static const struct {
    QColor Color;
    char Letter;
  } Glyphs[CCategoryCount + 1] = {{QColor(128, 128, 128), '?'}, {QColor(40, 110, 200), 'V'},
                                  {QColor(40, 150, 90), 'P'},    {QColor(210, 120, 20), 'E'},
                                  {QColor(140, 70, 190), 'M'},   {QColor(190, 50, 70), 'F'}};
  // Any category out of range draws the grey "?" glyph.
  const auto &Glyph = Glyphs[ACategory >= 1 && ACategory <= CCategoryCount ? ACategory : 0];
  QPixmap Pixmap(CGlyphSize, CGlyphSize);
  Pixmap.fill(Qt::transparent);
  QPainter Painter(&Pixmap);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Glyph.Color.lighter(140));
  Painter.setBrush(Glyph.Color);
  // The half-pixel offset puts the one-pixel pen on pixel centres.
  Painter.drawRoundedRect(QRectF(0.5, 0.5, CGlyphSize - 1, CGlyphSize - 1), 3, 3);
  QFont Font(QStringLiteral("Tahoma"));
  Font.setPixelSize(11);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.setPen(Qt::white);
  Painter.drawText(QRect(0, 0, CGlyphSize, CGlyphSize), Qt::AlignCenter, QString(QChar::fromLatin1(Glyph.Letter)));
  return Pixmap;
}

}  // namespace

// Paints a row as glyph, kind word, bold name and the parameters in normal weight.
class TCompletionDelegate : public QStyledItemDelegate {
public:
  // Painted under unselected rows; SetBackground keeps it equal to the list's palette.
  QColor Background = Qt::black;
  QColor KindColors[CCategoryCount + 1];

  explicit TCompletionDelegate(QObject *AOwner) : QStyledItemDelegate(AOwner), FFont(QStringLiteral("Tahoma"), 8) {
    FBoldFont = FFont;
    FBoldFont.setBold(true);
    const QColor Defaults[CCategoryCount + 1] = {QColor(200, 200, 200), QColor(90, 170, 255), QColor(90, 220, 140),
                                                 QColor(255, 170, 60),  QColor(200, 140, 255), QColor(255, 110, 130)};
    for (int I = 0; I <= CCategoryCount; ++I) {
      KindColors[I] = Defaults[I];
      FGlyphs[I] = CategoryGlyph(I);
    }
  }

  QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &) const override {
    // The height is the larger of the glyph plus 2 (18) and the bold font's height plus 2; the
    // width is whatever the view offers.
    return QSize(AOption.rect.width(), qMax(CGlyphSize + 2, QFontMetrics(FBoldFont).height() + 2));
  }

  void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override {
    const QString Text = AIndex.data(Qt::DisplayRole).toString();
    int Category = AIndex.data(TCompletionModel::CategoryRole).toInt();
    if (Category < 1 || Category > CCategoryCount) Category = 0;
    const QRect Rect = AOption.rect;
    APainter->save();
    // A selected row gets one fixed blue under every background.
    APainter->fillRect(Rect, AOption.state & QStyle::State_Selected ? QColor(51, 85, 136) : Background);
    APainter->drawPixmap(Rect.left() + 2, Rect.top() + (Rect.height() - CGlyphSize) / 2, FGlyphs[Category]);
    // "function Foo(a, b)" splits into Kind "function ", Name "Foo" and Tail "(a, b)".
    const QStringView Kind = CompletionKind(Text);
    const QStringView Rest = QStringView(Text).mid(Kind.size());
    const qsizetype Paren = Rest.indexOf(u'(');
    const QStringView Name = Paren < 0 ? Rest : Rest.left(Paren);
    const QStringView Tail = Paren < 0 ? QStringView() : Rest.mid(Paren);
    int X = Rect.left() + CGlyphSize + 6;
    // Each piece is drawn where the previous one ended, because X advances by the piece's width;
    // empty pieces draw nothing.
    const auto Draw = [&](QStringView APiece, const QFont &AFont, const QColor &AColor) {
      if (APiece.isEmpty()) return;
      const QString Piece = APiece.toString();
      APainter->setFont(AFont);
      APainter->setPen(AColor);
      APainter->drawText(QRect(X, Rect.top(), Rect.right() - X, Rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         Piece);
      X += QFontMetrics(AFont).horizontalAdvance(Piece);
    };
    const QColor NameColor(225, 225, 225);
    Draw(Kind, FFont, KindColors[Category]);
    Draw(Name, FBoldFont, NameColor);
    Draw(Tail, FFont, NameColor);
    APainter->restore();
  }

private:
  QFont FFont;
  QFont FBoldFont;
  QPixmap FGlyphs[CCategoryCount + 1];
};

QStringView CompletionKind(const QString &AText) {
  const qsizetype Space = AText.indexOf(u' ');
  // With no space, indexOf gives -1 and left(0) is empty; "var Count" gives "var ".
  return QStringView(AText).left(Space + 1);
}

QStringView CompletionName(const QString &AText) {
  const QStringView Rest = QStringView(AText).mid(CompletionKind(AText).size());
  qsizetype End = 0;
  while (End < Rest.size() && Rest[End] != u' ' && Rest[End] != u'(' && Rest[End] != u';') ++End;
  return Rest.left(End);
}

TCompletionWords::TCompletionWords(QList<TCompletionEntry> AEntries, QStringList ASignatureLines)
    : FEntries(std::move(AEntries)), FSignatureLines(std::move(ASignatureLines)) {
  FSignatures.Reserve(FSignatureLines.size());
  const auto NameAt = [this](int AIndex) { return SignatureNameAt(AIndex); };
  for (int Index = 0; Index < FSignatureLines.size(); ++Index) {
    const QStringView Name = SignatureNameAt(Index);
    // Lines without a name are left out of the index; NameAt lets the index read a name back from
    // a line number.
    if (!Name.isEmpty()) FSignatures.Add(Name, Index, NameAt);
  }
}

QStringView TCompletionWords::SignatureName(const QString &ALine) {
  const qsizetype Paren = ALine.indexOf(u'(');
  // A "(" at column 0 or no "(" at all gives an empty name; "  Max(A, B)" gives "Max".
  return Paren <= 0 ? QStringView() : QStringView(ALine).left(Paren).trimmed();
}

QString TCompletionWords::Signature(QStringView AName) const {
  const int Index = FSignatures.Find(AName, [this](int AIndex) { return SignatureNameAt(AIndex); });
  return Index < 0 ? QString() : FSignatureLines[Index].trimmed();
}

bool TCompletionWords::HasName(QStringView AName) const {
  const auto NameAt = [this](int AIndex) { return CompletionName(FEntries[AIndex].Text); };
  // The name index is built lazily on the first call, from inside a const method, and FNamesMade
  // keeps it from being built again.
  if (!FNamesMade) {
    FNames.Reserve(FEntries.size());
    for (int Index = 0; Index < FEntries.size(); ++Index) FNames.Add(NameAt(Index), Index, NameAt);
    FNamesMade = true;
  }
  return FNames.Find(AName, NameAt) >= 0;
}

void TCompletionModel::SetWords(std::shared_ptr<const TCompletionWords> AWords) {
  beginResetModel();
  FWords = std::move(AWords);
  // ShowAll does not reset the model itself, so every caller wraps it in beginResetModel and
  // endResetModel.
  ShowAll();
  endResetModel();
}

void TCompletionModel::SetExtra(const QList<TCompletionEntry> &AEntries) {
  QList<TCompletionEntry> Extra;
  TNameIndex Seen;
  const auto NameAt = [&Extra](int AIndex) { return CompletionName(Extra[AIndex].Text); };
  for (const TCompletionEntry &Entry : AEntries) {
    const QStringView Name = CompletionName(Entry.Text);
    // An extra is skipped when it has no name, when a main entry already has its name, or when
    // Seen refuses it within this batch.
    if (Name.isEmpty() || FWords->HasName(Name) || !Seen.Add(Name, int(Extra.size()), NameAt)) continue;
    Extra.append(Entry);
  }
  // Nothing to add and nothing to drop: the view is not reset, so its selection and scroll stay.
  if (Extra.isEmpty() && FExtra.isEmpty()) return;
  beginResetModel();
  FExtra = std::move(Extra);
  ShowAll();
  endResetModel();
}

void TCompletionModel::ShowAll() {
  FAllShown = true;
  FShown.clear();
  // Clearing FPrefix makes the next Narrow compute its rows even for an unchanged prefix.
  FPrefix.clear();
}

void TCompletionModel::SetEntries(QList<TCompletionEntry> AEntries) {
  SetWords(std::make_shared<const TCompletionWords>(std::move(AEntries), FWords->SignatureLines()));
}

void TCompletionModel::Narrow(const QString &APrefix) {
  const QString Prefix = APrefix.toCaseFolded();
  if (Prefix == FPrefix) return;
  QList<int> Shown;
  const auto Keep = [&](int AIndex) {
    if (CompletionName(EntryAt(AIndex).Text).startsWith(Prefix, Qt::CaseInsensitive)) Shown.append(AIndex);
  };
  // A prefix that extends the last one filters only the rows already shown; after "a", typing "ab"
  // scans FShown and not every entry. An empty prefix collects nothing and shows all rows again.
  if (!Prefix.isEmpty() && !FAllShown && Prefix.startsWith(FPrefix))
    for (int Index : std::as_const(FShown)) Keep(Index);
  else if (!Prefix.isEmpty())
    for (int Index = 0, End = Count(); Index < End; ++Index) Keep(Index);
  beginResetModel();
  FAllShown = Prefix.isEmpty();
  FShown = std::move(Shown);
  FPrefix = Prefix;
  endResetModel();
}

int TCompletionModel::rowCount(const QModelIndex &AParent) const {
  if (AParent.isValid()) return 0;
  // FShown holds indexes into the full entry list, one per visible row.
  return FAllShown ? Count() : int(FShown.size());
}

QVariant TCompletionModel::data(const QModelIndex &AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= rowCount()) return QVariant();
  if (ARole == Qt::DisplayRole) return Entry(AIndex.row()).Text;
  if (ARole == CategoryRole) return Entry(AIndex.row()).Category;
  return QVariant();
}

TCompletion::TCompletion(TCodeMemo *AMemo)
    : QObject(AMemo), FMemo(AMemo), FModel(new TCompletionModel(this)), FDelegate(new TCompletionDelegate(this)),
      FList(new QListView), FHint(new QLabel) {
  // Tool windows are never activated, so the memo keeps the keyboard focus and gets every key.
  FList->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  FList->setAttribute(Qt::WA_ShowWithoutActivating);
  FList->setFocusPolicy(Qt::NoFocus);
  FList->setFixedSize(CListWidth, CListHeight);
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows of one height let the view lay out tens of thousands of them without measuring each.
  FList->setUniformItemSizes(true);
  FList->setModel(FModel);
  FList->setItemDelegate(FDelegate);
  SetBackground(Qt::black);
  // A double click makes the row current before accepting it, because AcceptSelection reads the
  // current index.
  connect(FList, &QListView::doubleClicked, this, [this](const QModelIndex &AIndex) {
    RunGuarded([&] {
      FList->setCurrentIndex(AIndex);
      AcceptSelection();
    });
  });

  FHint->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  FHint->setAttribute(Qt::WA_ShowWithoutActivating);
  FHint->setFocusPolicy(Qt::NoFocus);
  FHint->setTextFormat(Qt::RichText);
  FHint->setMargin(3);
  FHint->setAutoFillBackground(true);
  QPalette HintPalette = FHint->palette();
  // Black text needs a light ground; a dark skin's tooltip colour would make it unreadable, so the
  // hint keeps the classic pale tooltip colour under every skin.
  HintPalette.setColor(QPalette::Window, QColor(255, 255, 225));
  HintPalette.setColor(QPalette::WindowText, Qt::black);
  FHint->setPalette(HintPalette);

  // The memo is watched for keys and focus, and its viewport for mouse presses.
  FMemo->installEventFilter(this);
  FViewport = FMemo->viewport();
  FViewport->installEventFilter(this);
  // A caret move that comes from elsewhere closes the list and updates the hint.
  for (const auto Signal : {&TCodeMemo::MemoColumnChange, &TCodeMemo::MemoActiveLineChange})
    connect(FMemo, Signal, this, Guarded([this] { OnCaretMoved(); }));
}

TCompletion::~TCompletion() {
  // The list and the hint have no parent, so nothing else deletes them.
  delete FList;
  delete FHint;
}

void TCompletion::SetWords(std::shared_ptr<const TCompletionWords> AWords) {
  // The pointers are compared: the same shared words cause no model reset.
  if (AWords == FModel->Words()) return;
  FModel->SetWords(std::move(AWords));
  // SetWords shows all rows, so an open list is narrowed again to the caret's prefix.
  if (FListOpen) RefreshList();
}

void TCompletion::SetEntries(QList<TCompletionEntry> AEntries) {
  SetWords(std::make_shared<const TCompletionWords>(std::move(AEntries), Signatures()));
}

const QList<TCompletionEntry> &TCompletion::Entries() const { return FModel->Entries(); }

void TCompletion::SetSignatures(const QStringList &ALines) {
  // The entries are kept and only the signatures are replaced.
  SetWords(std::make_shared<const TCompletionWords>(Entries(), ALines));
}

void TCompletion::SetCompletionActive(bool AActive) {
  FCompletionActive = AActive;
  if (!AActive) CloseList();
}

void TCompletion::SetHintsActive(bool AActive) {
  FHintsActive = AActive;
  if (!AActive) CloseHint();
}

void TCompletion::SetBackground(const QColor &AColor) {
  FDelegate->Background = AColor;
  QPalette Palette = FList->palette();
  Palette.setColor(QPalette::Base, AColor);
  // Base and Window both take the colour, so the area below the last row matches the rows.
  Palette.setColor(QPalette::Window, AColor);
  FList->setPalette(Palette);
  FList->viewport()->update();
}

void TCompletion::SetKindColor(int ACategory, const QColor &AColor) {
  // Slot 0, the unknown category, cannot be recoloured.
  if (ACategory < 1 || ACategory > CCategoryCount) return;
  FDelegate->KindColors[ACategory] = AColor;
  FList->viewport()->update();
}

void TCompletion::Gather() {
  // Without a source, the gathered words are empty, and SetExtra drops any extras shown before.
  FGathered = FSource ? FSource() : TCompletionWords();
  FModel->SetExtra(FGathered.Entries());
}

void TCompletion::OpenList() {
  if (!FCompletionActive) return;
  Gather();
  StartList(WordStart(FMemo->Line(FMemo->CurY()), FMemo->CurX()), true);
}

void TCompletion::ShowHint() {
  if (!FHintsActive) return;
  Gather();
  QString Signature;
  const int Line = FMemo->CurY();
  const int Paren = EnclosingCall(FMemo->Line(Line), LineStartState(Line), FMemo->CurX(), &Signature);
  if (Paren >= 0) StartHint(Paren, Signature);
}

bool TCompletion::ListVisible() const { return FList->isVisible(); }
bool TCompletion::HintVisible() const { return FHint->isVisible(); }
QWidget *TCompletion::ListWidget() const { return FList; }
QWidget *TCompletion::HintWidget() const { return FHint; }

QStringList TCompletion::VisibleNames() const {
  QStringList Names;
  if (!ListVisible()) return Names;
  for (int Row = 0; Row < FModel->rowCount(); ++Row) Names.append(FModel->Entry(Row).Text);
  return Names;
}

bool TCompletion::eventFilter(QObject *AWatched, QEvent *AEvent) {
  // The stored viewport, not FMemo->viewport(): events still arrive while the editor is being
  // destroyed, when it can no longer be asked for anything.
  if (AWatched == FViewport) {
    // A click in the text closes the list, and the press still goes on to the memo.
    if (AEvent->type() == QEvent::MouseButtonPress) CloseList();
    return false;
  }
  if (AWatched != FMemo) return false;
  switch (AEvent->type()) {
    case QEvent::FocusOut:
      CloseList();
      CloseHint();
      return false;
    case QEvent::ShortcutOverride: {
      // Keys the popup uses must not fire a window's shortcut first.
      auto *Key = static_cast<QKeyEvent *>(AEvent);
      const Qt::KeyboardModifiers Modifiers = Key->modifiers();
      const bool Accepts =
          Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter || Key->key() == Qt::Key_Tab;
      // Escape and the accept keys are claimed only while the list shows, and accept keys only
      // with a row selected. An accepted override makes Qt deliver the key as a key press and not
      // as a shortcut.
      const bool Ours =
          (ListVisible() && Modifiers == Qt::NoModifier &&
           (Key->key() == Qt::Key_Escape || (Accepts && HasSelection()))) ||
          (Key->key() == Qt::Key_Space && ((FCompletionActive && Modifiers == Qt::ControlModifier) ||
                                           (FHintsActive && Modifiers == (Qt::ControlModifier | Qt::ShiftModifier))));
      if (Ours) AEvent->accept();
      return Ours;
    }
    case QEvent::KeyPress:
      // The key ForwardKey is sending comes back through this filter and must reach the memo.
      if (FForwarding) return false;
      return HandleKey(static_cast<QKeyEvent *>(AEvent));
    default: return false;
  }
}

bool TCompletion::HandleKey(QKeyEvent *AEvent) {
  // The keypad flag is dropped, so the keypad Enter counts as unmodified.
  const Qt::KeyboardModifiers Modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
  if (AEvent->key() == Qt::Key_Space && Modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (!FHintsActive) return false;
    ShowHint();
    return true;
  }
  if (AEvent->key() == Qt::Key_Space && Modifiers == Qt::ControlModifier) {
    if (!FCompletionActive) return false;
    OpenList();
    return true;
  }
  if (Modifiers == Qt::NoModifier && ListVisible()) {
    // One less than the rows that fit, and at least 1: a 200-pixel viewport with 18-pixel rows
    // gives 11 - 1 = 10.
    const int Page = qMax(1, FList->viewport()->height() / qMax(1, FList->sizeHintForRow(0)) - 1);
    switch (AEvent->key()) {
      case Qt::Key_Up: MoveSelection(-1); return true;
      case Qt::Key_Down: MoveSelection(1); return true;
      case Qt::Key_PageUp: MoveSelection(-Page); return true;
      case Qt::Key_PageDown: MoveSelection(Page); return true;
      // MoveSelection clamps, so moving by the row count lands on the first or the last row.
      case Qt::Key_Home: MoveSelection(-FModel->rowCount()); return true;
      case Qt::Key_End: MoveSelection(FModel->rowCount()); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
        if (HasSelection()) {
          AcceptSelection();
          return true;
        }
        // Nothing chosen: the key does what it does without a list.
        CloseList();
        // The list is now closed, so unless a hint shows, the check below lets the memo handle the
        // key.
        break;
      case Qt::Key_Escape: CloseList(); return true;
      default: break;
    }
  }
  if (Modifiers == Qt::NoModifier && AEvent->key() == Qt::Key_Escape && HintVisible()) {
    CloseHint();
    return true;
  }
  // Only keys that can change an open list or hint, or open one, are taken over; all others reach
  // the memo untouched.
  if (!FListOpen && !HintVisible() && AEvent->text() != u"." && AEvent->text() != u"(") return false;
  ForwardKey(AEvent);
  return true;
}

void TCompletion::ForwardKey(QKeyEvent *AEvent) {
  // While set, the filter passes this key on, and the caret moves it causes do not close the list.
  FForwarding = true;
  QCoreApplication::sendEvent(FMemo, AEvent);
  FForwarding = false;
  // Delivered already, parents included: the outer delivery must not pass it on again.
  AEvent->accept();
  AfterKey(AEvent->text());
}

void TCompletion::AfterKey(const QString &ATyped) {
  RefreshList();
  RefreshHint();
  if (ATyped != u"." && ATyped != u"(") return;
  const QString Line = FMemo->Line(FMemo->CurY());
  const int Column = FMemo->CurX();
  // The typed character must be just left of the caret; a key that did not insert it opens
  // nothing.
  if (Column < 1 || Line[Column - 1] != ATyped[0]) return;
  // In a string or a comment a "." ends a sentence and a "(" opens no call.
  if (!CodeColumns(Line, LineStartState(FMemo->CurY()))[Column - 1]) return;
  if (FCompletionActive || FHintsActive) Gather();
  if (ATyped == u"(" && FHintsActive) {
    const QString Signature = SignatureAt(Line, Column - 1);
    if (!Signature.isEmpty()) StartHint(Column - 1, Signature);
  }
  // After a typed ".", the list opens with no row selected, so Return still does its usual work
  // until a row is chosen or a letter typed.
  if (FCompletionActive) StartList(Column, false);
}

void TCompletion::StartList(int AColumn, bool ASelectFirst) {
  FListOpen = true;
  FListLine = FMemo->CurY();
  // The anchor column; RefreshList takes the prefix from it to the caret.
  FListColumn = AColumn;
  FSelectNone = !ASelectFirst;
  RefreshList();
}

void TCompletion::CloseList() {
  FListOpen = false;
  // FListOpen is cleared even when the list was hidden for having no rows.
  if (!FList->isVisible()) return;
  FList->hide();
  // With the list gone, PlaceHint moves the hint back below the line.
  if (HintVisible()) PlaceHint();
}

void TCompletion::RefreshList() {
  if (!FListOpen) return;
  const int Column = FMemo->CurX();
  if (FMemo->CurY() != FListLine || Column < FListColumn) return CloseList();
  const QString Prefix = FMemo->Line(FListLine).mid(FListColumn, Column - FListColumn);
  // A short line shortens the mid(), and the size check catches this. A non-word character also
  // closes the list: anchor 4 and caret 7 on "abc.Foo" give "Foo".
  if (Prefix.size() != Column - FListColumn || !std::all_of(Prefix.begin(), Prefix.end(), IsWordChar))
    return CloseList();
  // Once something is typed, the first row is selected.
  if (!Prefix.isEmpty()) FSelectNone = false;
  FModel->Narrow(Prefix);
  if (FModel->rowCount() == 0) {
    // FListOpen stays set, so further typing or backspacing can show matches again.
    FList->hide();
  } else {
    if (FSelectNone)
      FList->selectionModel()->clear();
    else
      FList->setCurrentIndex(FModel->index(0));
    FList->scrollToTop();
    PlaceList();
    FList->show();
  }
  if (HintVisible()) PlaceHint();
}

void TCompletion::PlaceList() {
  const long Caret = FMemo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  // Moves back from the caret by whole characters to the anchor's document position.
  const long Start = FMemo->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, static_cast<unsigned long>(Caret),
                                          static_cast<long>(FListColumn - FMemo->CurX()));
  FList->move(GlobalPoint(Start, true));
}

void TCompletion::MoveSelection(int ADelta) {
  FSelectNone = false;
  // From no selection (row -1) a move down lands on the first entries.
  const int Row = qBound(0, FList->currentIndex().row() + ADelta, FModel->rowCount() - 1);
  FList->setCurrentIndex(FModel->index(Row));
}

bool TCompletion::HasSelection() const { return FList->selectionModel()->hasSelection(); }

void TCompletion::AcceptSelection() {
  const QModelIndex Current = FList->currentIndex();
  // With nothing selected, the list just closes and nothing is inserted.
  if (!Current.isValid() || !HasSelection()) return CloseList();
  const QString &Entry = FModel->Entry(Current.row()).Text;
  const QString Name = CompletionName(Entry).toString();
  const bool IsFunction = Entry.contains(u'(');
  // "Foo()" has one empty parameter, "Foo( )" one that is empty after its blanks.
  const QList<std::pair<int, int>> Params = SignatureParameters(Entry);
  const bool TakesParameters = Params.size() > 1 || (Params.size() == 1 && Params[0].first < Params[0].second);
  const int Line = FListLine;
  const int Column = FListColumn;
  const int Caret = FMemo->CurX();
  CloseList();
  // The typed prefix from the anchor to the caret is replaced by the whole name, with "()" added
  // for functions.
  FMemo->SetSelStart(Column, Line);
  FMemo->SetSelEnd(Caret, Line);
  FMemo->InsertText(IsFunction ? Name + QStringLiteral("()") : Name);
  if (!TakesParameters) return;
  const int Paren = Column + int(Name.size());
  // The caret goes between the parentheses.
  FMemo->SetCursor(Paren + 1, Line);
  // The hint a typed "(" would show.
  const QString Text = FMemo->Line(Line);
  // The hint shows only when the "(" is in code, as judged from the line's start state.
  if (!FHintsActive || !CodeColumns(Text, LineStartState(Line))[Paren]) return;
  const QString Signature = SignatureAt(Text, Paren);
  if (!Signature.isEmpty()) StartHint(Paren, Signature);
}

void TCompletion::StartHint(int AParenColumn, const QString &ASignature) {
  FHintLine = FMemo->CurY();
  FHintParen = AParenColumn;
  FHintSignature = ASignature;
  FHint->show();
  RefreshHint();
}

void TCompletion::CloseHint() { FHint->hide(); }

void TCompletion::RefreshHint() {
  if (!HintVisible()) return;
  const QString Line = FMemo->Line(FMemo->CurY());
  const int Column = FMemo->CurX();
  // The hint closes when the caret leaves its line, moves to or before the "(", or lies past the
  // line's end.
  if (FMemo->CurY() != FHintLine || Column <= FHintParen || Column > Line.size()) return CloseHint();
  const TTokenState Start = LineStartState(FHintLine);
  const int Parameter = CallParameter(Line, Start, FHintParen, Column);
  if (Parameter == CNotInCall) {
    // This call is closed; an outer one on the line may still hold the caret.
    QString Signature;
    const int Outer = EnclosingCall(Line, Start, Column, &Signature);
    // Only an outer call left of the current "(" is taken, so each recursion moves strictly
    // leftward and ends.
    if (Outer < 0 || Outer >= FHintParen) return CloseHint();
    FHintParen = Outer;
    FHintSignature = Signature;
    return RefreshHint();
  }
  const QList<std::pair<int, int>> Params = SignatureParameters(FHintSignature);
  QString Html;
  int Done = 0;
  // When the caret is in more parameters than the signature has, nothing is bold.
  if (Parameter < Params.size()) {
    const auto [From, To] = Params[Parameter];
    // For "Max(A, B)" at parameter 1 this gives "Max(A, <b>B</b>)".
    Html = FHintSignature.left(From).toHtmlEscaped() + QStringLiteral("<b>") +
           FHintSignature.mid(From, To - From).toHtmlEscaped() + QStringLiteral("</b>");
    Done = To;
  }
  Html += FHintSignature.mid(Done).toHtmlEscaped();
  FHint->setText(Html);
  // The size is settled first, because placing the hint above the line uses its height.
  FHint->adjustSize();
  PlaceHint();
}

void TCompletion::PlaceHint() {
  const long LineStart = FMemo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(FHintLine));
  // The "(" position is FHintParen characters past the line's start.
  const long Paren = FMemo->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, static_cast<unsigned long>(LineStart),
                                          static_cast<long>(FHintParen));
  // Above the line while the list takes the space below it.
  if (ListVisible())
    FHint->move(GlobalPoint(Paren, false) - QPoint(0, FHint->height()));
  else
    FHint->move(GlobalPoint(Paren, true));
}

QString TCompletion::SignatureAt(const QString &ALine, int AParenColumn) const {
  const QString Name = CallName(ALine, AParenColumn);
  if (Name.isEmpty()) return QString();
  const QString Shared = FModel->Words()->Signature(Name);
  // The shared words win, and the gathered words are asked only when those have no signature.
  return Shared.isEmpty() ? FGathered.Signature(Name) : Shared;
}

int TCompletion::EnclosingCall(const QString &ALine, TTokenState AStart, int AColumn, QString *ASignature) const {
  const QList<int> Open = OpenCalls(ALine, AStart, AColumn);
  // OpenCalls' columns are tried from the last one backwards; the first with a known signature
  // decides.
  for (qsizetype I = Open.size() - 1; I >= 0; --I) {
    const QString Signature = SignatureAt(ALine, Open[I]);
    if (!Signature.isEmpty()) {
      *ASignature = Signature;
      return Open[I];
    }
  }
  return -1;
}

TTokenState TCompletion::LineStartState(int ALine) const {
  // The styler keeps each line's end state; without it no line starts inside a comment.
  if (ALine <= 0 || qobject_cast<TVekStyler *>(FMemo->lexer()) == nullptr) return {};
  // Styling follows painting, so the lines above may not be styled yet.
  const long Start = FMemo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(ALine));
  const long Styled = FMemo->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
  // Styles the text up to this line, so that the state of the line before it is set.
  if (Styled < Start) FMemo->SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(Styled), Start);
  // The state at the previous line's end is the state at this line's start.
  return TTokenState::FromInt(
      int(FMemo->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(ALine - 1))));
}

void TCompletion::OnCaretMoved() {
  // Keys of ours are followed up once they are done; any other move ends the list.
  if (FForwarding) return;
  CloseList();
  RefreshHint();
}

QPoint TCompletion::GlobalPoint(long APosition, bool ABelowLine) const {
  const unsigned long Position = static_cast<unsigned long>(APosition);
  // Viewport pixel coordinates of the position; moving down by the line's height puts a popup
  // under the text.
  int X = int(FMemo->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, static_cast<long>(Position)));
  int Y = int(FMemo->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, static_cast<long>(Position)));
  if (ABelowLine) {
    const long Line = FMemo->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, Position);
    Y += int(FMemo->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(Line)));
  }
  // Mapped to screen coordinates, because both popups are top-level windows.
  return FMemo->viewport()->mapToGlobal(QPoint(X, Y));
}
