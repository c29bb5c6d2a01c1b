#pragma once
// Code completion for the code editor control: a list of known names that narrows as the user
// types, and parameter hints for the call around the caret.
//
// An entry reads "<kind> <name><rest>", e.g. "function SendSysMessage(who, text)": the kind word is
// the text up to and including the first space, the name runs from there to the next space, "("
// or ";".

#include "controls/uNameIndex.h"
#include "controls/uTokenizer.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QListView;
class TCodeMemo;
class TCompletionDelegate;

struct TCompletionEntry {
  QString Text;
  int Category;
};

// The entry's kind word (trailing space included) and name.
QStringView CompletionKind(const QString &AText);
QStringView CompletionName(const QString &AText);

// What a completion offers: its entries and the signatures its hints show, with what narrowing
// and hints look up in them. Never changed once made, so that every editor offering the same words
// shares one: with word lists of tens of megabytes, a copy per document would cost as much again.
class TCompletionWords {
public:
  TCompletionWords() = default;
  // ASignatureLines are lines of a signature file, e.g. "SendSysMessage(who, text)"; the name is
  // the text before "(".
  TCompletionWords(QList<TCompletionEntry> AEntries, QStringList ASignatureLines);

  const QList<TCompletionEntry> &Entries() const { return FEntries; }
  // The signature lines as they were given.
  const QStringList &SignatureLines() const { return FSignatureLines; }
  // The trimmed signature line of the function named AName (in any letter case), or an empty
  // string.
  QString Signature(QStringView AName) const;
  // Whether an entry is named AName, in any letter case.
  bool HasName(QStringView AName) const;

private:
  // The name a signature line gives, or an empty view.
  static QStringView SignatureName(const QString &ALine);
  QStringView SignatureNameAt(int AIndex) const { return SignatureName(FSignatureLines[AIndex]); }

  // Nothing here repeats the lines' text: with a functions list of tens of megabytes every copy
  // of its names would cost a good part of the list again.
  QList<TCompletionEntry> FEntries;
  QStringList FSignatureLines;
  // The first line of each name.
  TNameIndex FSignatures;
  // The first entry of each name, made when first asked for: only the list of a document that
  // declares names of its own needs it, and for word lists of a million names it costs tens of
  // megabytes. Everything runs on the user-interface thread, so making it late is safe.
  mutable TNameIndex FNames;
  mutable bool FNamesMade = false;
};

// The entries, narrowed to those whose name starts with a prefix.
class TCompletionModel : public QAbstractListModel {
public:
  static constexpr int CategoryRole = Qt::UserRole;

  using QAbstractListModel::QAbstractListModel;

  void SetWords(std::shared_ptr<const TCompletionWords> AWords);
  void SetEntries(QList<TCompletionEntry> AEntries);
  // Entries listed before the words' own, except those named like one of the words' entries or
  // like an earlier one of them.
  void SetExtra(const QList<TCompletionEntry> &AEntries);
  const TCompletionEntry &Entry(int ARow) const { return EntryAt(FAllShown ? ARow : FShown[ARow]); }
  // The words' entries, without the extra ones.
  const QList<TCompletionEntry> &Entries() const { return FWords->Entries(); }
  const std::shared_ptr<const TCompletionWords> &Words() const { return FWords; }
  // Shows the entries whose name starts with APrefix, ignoring case.
  void Narrow(const QString &APrefix);

  int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex &AIndex, int ARole) const override;

private:
  // The extra entries, then the words' own.
  const TCompletionEntry &EntryAt(int AIndex) const {
    return AIndex < FExtra.size() ? FExtra[AIndex] : Entries()[AIndex - FExtra.size()];
  }
  int Count() const { return int(FExtra.size() + Entries().size()); }
  void ShowAll();

  std::shared_ptr<const TCompletionWords> FWords = std::make_shared<const TCompletionWords>();
  QList<TCompletionEntry> FExtra;
  // Every entry is shown until a prefix narrows them, so an editor whose list is closed keeps no
  // list of its own.
  bool FAllShown = true;
  QList<int> FShown;
  // The folded prefix FShown was narrowed to; a longer one narrows FShown itself.
  QString FPrefix;
};

// Words that belong to one document (the names its script declares), asked for each time the list
// or a hint opens and kept while it stays open, so that narrowing never asks again.
using TCompletionSource = std::function<TCompletionWords()>;

class TCompletion : public QObject {
  Q_OBJECT

public:
  explicit TCompletion(TCodeMemo *AMemo);
  ~TCompletion() override;

  // The document's own words, offered beside the shared ones; a name both offer is listed and
  // hinted as the shared words have it.
  void SetSource(TCompletionSource ASource) { FSource = std::move(ASource); }

  // Offers AWords, shared with whoever else holds them.
  void SetWords(std::shared_ptr<const TCompletionWords> AWords);
  // Words of its own: these entries with the signatures it has, or these signatures with the
  // entries it has (see TCompletionWords).
  void SetEntries(QList<TCompletionEntry> AEntries);
  void SetSignatures(const QStringList &ALines);
  void SetCompletionActive(bool AActive);
  void SetHintsActive(bool AActive);
  bool CompletionActive() const { return FCompletionActive; }
  bool HintsActive() const { return FHintsActive; }
  const QList<TCompletionEntry> &Entries() const;
  // The signature lines as they were given.
  QStringList Signatures() const { return FModel->Words()->SignatureLines(); }
  const std::shared_ptr<const TCompletionWords> &Words() const { return FModel->Words(); }
  void SetBackground(const QColor &AColor);
  // The colour of the kind word of category ACategory (1..5).
  void SetKindColor(int ACategory, const QColor &AColor);

  // Lists the entries matching the word before the caret, the first one selected.
  void OpenList();
  // Shows the hint of the innermost call around the caret that has a signature.
  void ShowHint();
  bool ListVisible() const;
  bool HintVisible() const;
  QWidget *ListWidget() const;
  QWidget *HintWidget() const;
  QStringList VisibleNames() const;

protected:
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
  // Handles a key press; false lets the editor have it untouched.
  bool HandleKey(QKeyEvent *AEvent);
  // Delivers a key to the editor now, so the list and the hint can follow its effect.
  void ForwardKey(QKeyEvent *AEvent);
  void AfterKey(const QString &ATyped);
  // ASelectFirst: the user asked for the list. A list that opens by itself selects nothing until
  // the user narrows it or moves in it, so Enter still breaks the line.
  void StartList(int AColumn, bool ASelectFirst);
  void CloseList();
  // Narrows to the word between the list's start and the caret, or closes the list when the
  // caret left that word.
  void RefreshList();
  void PlaceList();
  void MoveSelection(int ADelta);
  bool HasSelection() const;
  void AcceptSelection();
  void StartHint(int AParenColumn, const QString &ASignature);
  void CloseHint();
  // Bolds the parameter under the caret, or closes the hint when the caret left the call.
  void RefreshHint();
  void PlaceHint();
  // Asks the source for the document's words.
  void Gather();
  // The signature of the call whose "(" is at AParenColumn of ALine, or an empty string.
  QString SignatureAt(const QString &ALine, int AParenColumn) const;
  // The innermost open call before column AColumn with a signature: its "(" column, or -1. ALine
  // starts in AStart.
  int EnclosingCall(const QString &ALine, TTokenState AStart, int AColumn, QString *ASignature) const;
  // The tokenizer's state at the start of line ALine, as the styler left it.
  TTokenState LineStartState(int ALine) const;
  void OnCaretMoved();
  // The caret's place in the viewport's coordinates, mapped to global ones.
  QPoint GlobalPoint(long APosition, bool ABelowLine) const;

  TCodeMemo *FMemo;
  TCompletionSource FSource;
  // What the source gave when the list or hint last opened.
  TCompletionWords FGathered;
  QWidget *FViewport;
  TCompletionModel *FModel;
  TCompletionDelegate *FDelegate;
  QListView *FList;
  QLabel *FHint;
  bool FCompletionActive = true;
  bool FHintsActive = true;
  // Set while the list follows the typing, even when nothing matches and it is hidden.
  bool FListOpen = false;
  int FListLine = 0;
  int FListColumn = 0;
  // The list opened by itself and the user has neither typed into it nor moved in it.
  bool FSelectNone = false;
  int FHintLine = 0;
  int FHintParen = 0;
  QString FHintSignature;
  // A key of ours is being delivered to the editor.
  bool FForwarding = false;
};
