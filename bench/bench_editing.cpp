// Editing at any size: a keystroke and a caret move with their repaint at the start, middle and
// end of 2 MB, 20 MB and 100 MB scripts, against the same in a ten-line document; the code
// operations (re-indentation too) and their undo over 4,000 lines and over a whole 80,000-line
// script, against a bare QScintilla making the same edit as one replacement. A bare QScintilla with its C++ lexer is
// printed beside the keystrokes.

#include "bench/uBenchWidgets.h"
#include "bench/uBenchMain.h"
#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "editor/uEditor.h"
#include "editor/uReindent.h"
#include "settings/uSettings.h"

#include <Qsci/qscilexercpp.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace {

constexpr int CTemplateCount = 9;

// A script of at least ABytes bytes (or exactly ALines lines), LF line ends, no tabs. Every
// line whose number is a multiple of CTemplateCount looks alike.
QString Script(qsizetype ABytes, int ALines = 0) {
  const auto Templates = {"    var total_%1 := CInt(GetObjProperty(who, \"count%1\")) + 1;",
                          "    if (total_%1 > 3)",
                          "        SendSysMessage(who, \"Too many: %1\");",
                          "    endif",
                          "",
                          "// Checks the player %1.",
                          "function Helper%1(who, amount)",
                          "    return amount * 2;",
                          "endfunction"};
  QByteArray Bytes;
  for (int Line = 0; ALines ? Line < ALines : Bytes.size() < ABytes; ++Line)
    Bytes += QByteArray(Templates.begin()[Line % Templates.size()]).replace("%1", QByteArray::number(Line)) + '\n';
  Bytes.chop(1);
  return QString::fromUtf8(Bytes);
}

// One editor of ours or one bare QScintilla per document, kept for every case on it.
struct TDocument {
  std::unique_ptr<TFrmEditor> Editor;
  std::unique_ptr<QsciScintilla> Bare;
  QsciScintilla *Control() const { return Editor ? static_cast<QsciScintilla *>(Editor->Memo) : Bare.get(); }
};

// Everything the cases keep between them, made and dropped while the application lives.
struct TFixtures {
  TBenchConfig Config;
  std::map<std::pair<qsizetype, bool>, TDocument> Documents;
  std::map<bool, TDocument> Operations;
};
std::unique_ptr<TFixtures> GFixtures;

// Fills ADocument, unless it is filled already, with an editor of ours or a bare QScintilla
// (with the C++ lexer when ALexer) holding AText.
void Fill(TDocument &ADocument, bool ABare, bool ALexer, const std::function<QString()> &AText) {
  if (ADocument.Control()) return;
  const QString Text = AText();
  if (ABare) {
    ADocument.Bare = std::make_unique<QsciScintilla>();
    ADocument.Bare->setUtf8(true);
    if (ALexer) ADocument.Bare->setLexer(new QsciLexerCPP(ADocument.Bare.get()));
    const QByteArray Bytes = Text.toUtf8();
    ADocument.Bare->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(Bytes.size()),
                                  Bytes.constData());
  } else {
    ADocument.Editor = std::make_unique<TFrmEditor>(nullptr);
    ADocument.Editor->NewFile(pftScript);
    ADocument.Editor->Memo->LoadText(Text);
  }
}

// A shown document for the keys: the small one holds the line the keys are pressed on in the big
// ones, and the lines above it.
TDocument &Document(qsizetype ABytes, bool ABare) {
  TDocument &Document = GFixtures->Documents[{ABytes, ABare}];
  if (Document.Control()) return Document;
  Fill(Document, ABare, true, [ABytes] { return ABytes ? Script(ABytes) : Script(0, CTemplateCount + 1); });
  QWidget *Window = ABare ? static_cast<QWidget *>(Document.Bare.get()) : Document.Editor.get();
  Window->resize(900, 700);
  Window->show();
  return Document;
}

enum TPlace { plStart, plMiddle, plEnd };

// Puts the caret at the end of a line like the first one, near the chosen place: a keystroke
// costs the same wherever it is typed only on lines alike.
void PlaceCaret(QsciScintilla *AControl, TPlace APlace) {
  const long Lines = AControl->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  const long Near = APlace == plStart ? 0 : APlace == plMiddle ? Lines / 2 : Lines - 1;
  // Never the first line, so there is a line above to move to.
  const long Line = std::max<long>(Near - Near % CTemplateCount, CTemplateCount);
  AControl->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                          AControl->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, Line));
  AControl->viewport()->repaint();
}

void Keystroke(benchmark::State &AState, qsizetype ABytes, TPlace APlace, bool ABare) {
  QsciScintilla *Control = Document(ABytes, ABare).Control();
  PlaceCaret(Control, APlace);
  for (auto _ : AState) {
    Press(Control, Qt::Key_X, QStringLiteral("x"));
    Control->viewport()->repaint();
    Press(Control, Qt::Key_Backspace);
    Control->viewport()->repaint();
  }
}

// Presses AThere then ABack with a repaint after each, so the caret ends where it started.
void MoveAndBack(benchmark::State &AState, qsizetype ABytes, TPlace APlace, bool ABare, int AThere, int ABack) {
  QsciScintilla *Control = Document(ABytes, ABare).Control();
  PlaceCaret(Control, APlace);
  for (auto _ : AState) {
    Press(Control, AThere);
    Control->viewport()->repaint();
    Press(Control, ABack);
    Control->viewport()->repaint();
  }
}

void CaretMove(benchmark::State &AState, qsizetype ABytes, TPlace APlace, bool ABare) {
  MoveAndBack(AState, ABytes, APlace, ABare, Qt::Key_Left, Qt::Key_Right);
}

// To the line above and back: the caret line's colouring moves with it.
void LineMove(benchmark::State &AState, qsizetype ABytes, TPlace APlace, bool ABare) {
  MoveAndBack(AState, ABytes, APlace, ABare, Qt::Key_Up, Qt::Key_Down);
}

// The code operations over the first ALines lines of the 80,000-line script.
enum TOperation { opComment, opUncomment, opIndent, opUppercase, opReindent };

TDocument &OperationDocument(bool ABare) {
  TDocument &Document = GFixtures->Operations[ABare];
  Fill(Document, ABare, false, [] { return Script(0, 80000); });
  return Document;
}

// What the bare control does for an operation: every line of the block rewritten as the
// operation would, then one replacement.
QString Rewritten(const QString &ABlock, TOperation AOperation) {
  if (AOperation == opUppercase) return ABlock.toUpper();
  QStringList Lines = ABlock.split(u'\n');
  // The default tab size, as the editor has it.
  if (AOperation == opReindent) return TReindenter({8, false}).Reindent(Lines, 0, int(Lines.size()) - 1).join(u'\n');
  for (QString &Line : Lines) switch (AOperation) {
      case opComment: Line.prepend(QStringLiteral("//")); break;
      case opUncomment:
        if (Line.startsWith(QStringLiteral("//"))) Line.remove(0, 2);
        break;
      case opIndent: Line.prepend(QStringLiteral("        ")); break;
      case opUppercase:
      case opReindent: break;
    }
  return Lines.join(u'\n');
}

void BareOperation(QsciScintilla &AControl, int ALines, TOperation AOperation) {
  const long End = AControl.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, ALines - 1);
  const QByteArray Old(reinterpret_cast<const char *>(AControl.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, 0ul, End)),
                       End);
  const QByteArray New = Rewritten(QString::fromUtf8(Old), AOperation).toUtf8();
  AControl.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 0ul, End);
  AControl.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(New.size()), New.constData());
}

void OursOperation(TFrmEditor &AEditor, int ALines, TOperation AOperation) {
  AEditor.Memo->SetSelStart(0, 0);
  AEditor.Memo->SetSelEnd(0, ALines - 1);
  switch (AOperation) {
    case opComment: AEditor.Comment(); break;
    case opUncomment: AEditor.Uncomment(); break;
    case opIndent: AEditor.IndentIncrease(); break;
    case opUppercase: AEditor.ConvertToUppercase(); break;
    case opReindent: AEditor.Reindent(); break;
  }
}

// Times the operation, or its undo, and leaves the document as it found it.
void Operation(benchmark::State &AState, int ALines, TOperation AOperation, bool AUndo, bool ABare) {
  TDocument &Case = OperationDocument(ABare);
  QsciScintilla *Control = Case.Control();
  const auto Do = [&] {
    if (ABare)
      BareOperation(*Control, ALines, AOperation);
    else
      OursOperation(*Case.Editor, ALines, AOperation);
  };
  const auto Undo = [&] {
    if (ABare)
      Control->SendScintilla(QsciScintillaBase::SCI_UNDO);
    else
      Case.Editor->Undo();
  };
  const QByteArray Before(reinterpret_cast<const char *>(Control->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)));
  for (auto _ : AState) {
    if (AUndo) {
      AState.PauseTiming();
      Do();
      AState.ResumeTiming();
      Undo();
    } else {
      Do();
      AState.PauseTiming();
      Undo();
      AState.ResumeTiming();
    }
  }
  if (QByteArray(reinterpret_cast<const char *>(Control->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER))) !=
      Before)
    AState.SkipWithError("undo did not restore the text");
}

void Register() {
  const std::pair<const char *, qsizetype> Sizes[] = {{"2MB", 2'000'000}, {"20MB", 20'000'000}, {"100MB", 100'000'000}};
  const std::pair<const char *, TPlace> Places[] = {{"start", plStart}, {"middle", plMiddle}, {"end", plEnd}};
  const std::pair<const char *, decltype(&Keystroke)> Kinds[] = {
      {"Keystroke", &Keystroke}, {"CaretMove", &CaretMove}, {"LineMove", &LineMove}};
  for (const auto &[KindName, Kind] : Kinds)
    for (const auto &[SizeName, Size] : Sizes)
      for (const auto &[PlaceName, Place] : Places) {
        const std::string Case = std::string(KindName) + "/" + SizeName + "-" + PlaceName;
        benchmark::RegisterBenchmark((Case + "/ours").c_str(), Kind, Size, Place, false)->Unit(benchmark::kMicrosecond);
        // The same keys in a ten-line document: what a key costs with nothing around it.
        benchmark::RegisterBenchmark((Case + "/baseline").c_str(), Kind, 0, Place, false)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((Case + "/bare-cpp-lexer").c_str(), Kind, Size, Place, true)
            ->Unit(benchmark::kMicrosecond);
      }
  const std::pair<const char *, TOperation> Operations[] = {
      {"Comment", opComment}, {"Uncomment", opUncomment}, {"Indent", opIndent}, {"Uppercase", opUppercase},
      {"Reindent", opReindent}};
  for (const auto &[OperationName, Operation] : Operations)
    for (const int Lines : {4000, 80000})
      for (const bool Undo : {false, true}) {
        const std::string Case =
            std::string(OperationName) + (Undo ? "Undo" : "") + "/" + std::to_string(Lines) + "lines";
        benchmark::RegisterBenchmark((Case + "/ours").c_str(), &::Operation, Lines, Operation, Undo, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((Case + "/baseline").c_str(), &::Operation, Lines, Operation, Undo, true)
            ->Unit(benchmark::kMillisecond);
      }
}

}  // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, GFixtures, Register); }
