/*
 * Checks how the editor turns the six word lists in the Config folder into completion entries,
 * hints, colouring and folding. It also checks how editors share one load of those lists through
 * TVocabulary. init gives each test a fresh application folder with fixed lists whose odd lines
 * exercise the parsing: surrounding blanks, an empty line, a name without brackets and mixed case.
 * Tests rewrite a list, call LoadSettings, and read styles through StyleAt. TVocabulary::Loads
 * counts real reads, so comparing it before and after tells a shared load from a fresh one.
 */
#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uCompletion.h"
#include "controls/uStyler.h"
#include "editor/uEditor.h"
#include "editor/uVocabulary.h"
#include "settings/uSettings.h"
#include "tests/uTestHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

class TTestLanguage : public QObject {
  Q_OBJECT

private:
  // Held by pointer so that init can make a new folder for each test and cleanup can delete it.
  std::unique_ptr<QTemporaryDir> FDir;

  QString Path(const QString &AName) const { return FDir->filePath("Config/" + AName); }
  // A failed write returns only from this helper; the test carries on but is already marked
  // failed.
  void WriteList(const QString &AName, const QByteArray &ABytes) { QVERIFY(WriteBytes(Path(AName), ABytes)); }
  // Dates the lists an hour back, as lists written long before: editors trust a list's time
  // only once the file system's clock has moved on since it was written.
  void AgeLists() {
    // Covers all six lists, as WordListFileNames gives them.
    for (const QString &Name : WordListFileNames()) {
      QFile File(Path(Name));
      // Opened in append mode so the content stays as it is; setFileTime needs an open file.
      QVERIFY(File.open(QIODevice::Append));
      // Sets the modification time to 3600 seconds before now.
      QVERIFY(File.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
  }
  // Takes the column AX before the line AY; StyleAt(Editor, 2, 1) is the third character of the
  // second line.
  static int StyleAt(TFrmEditor &AEditor, int AX, int AY) {
    QsciScintilla *Memo = AEditor.Memo;
    const long Position = Memo->positionFromLineIndex(AY, AX);
    // Colours the whole document, from 0 to -1, so the lexer has styled the position before it is
    // read.
    Memo->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
    return int(Memo->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(Position)));
  }

private slots:
  // SetAppDir makes each editor read its lists from this test's own Config folder.
  void init() {
    FDir = std::make_unique<QTemporaryDir>();
    SetAppDir(FDir->path());
    QVERIFY(QDir(FDir->path()).mkpath("Config"));
    // Written with CRLF; it holds a padded line, a name without brackets and an empty line.
    WriteList(FunctionsFileName, "  Print(text)  \r\nSendSysMessage(who, text)\r\nNoBracket\r\n\r\nabs(x)\r\n");
    WriteList(ModulesFileName, "uo\r\nOS\r\n");
    WriteList(IdentifiersFileName, "me\r\n");
    // Mixed case on purpose: "IF" and "while" must still match "if" and "While".
    WriteList(KeywordsFileName, "IF\r\nwhile\r\n");
    WriteList(ConstantsFileName, "MAX\r\n");
    WriteList(MembersFileName, "hp\r\n");
  }
  // The application folder is reset before the folder it points to is deleted.
  void cleanup() {
    SetAppDir(QString());
    FDir.reset();
  }

  void CompletionListOrderAndCategories();
  void HintsKeepTheLinesUnchanged();
  void WordsAreColouredWhateverTheirCase();
  void RemovedFunctionStaysColoured();
  void IntellisenseOffShowsPlainText();
  void UnreadableWordListLeavesTheLanguageDetached();
  void EditorsShareOneLoad();
  void ChangedListIsPickedUp_data();
  void ChangedListIsPickedUp();
};

// Ten entries come out: the members list adds none, and neither does the blank function line.
void TTestLanguage::CompletionListOrderAndCategories() {
  TFrmEditor Editor(nullptr);
  const QList<TCompletionEntry> Entries = Editor.Completion()->Entries();
  QStringList Texts;
  QList<int> Categories;
  for (const TCompletionEntry &Entry : Entries) {
    Texts.append(Entry.Text);
    Categories.append(Entry.Category);
  }
  // Sorted as the lines stand, blanks included, then trimmed.
  QCOMPARE(Texts, QStringList({"function Print(text)", "function abs(x)", "function NoBracket",
                               "function SendSysMessage(who, text)", "module OS", "module uo", "identifier me",
                               "keyword IF", "keyword while", "constant MAX"}));
  // The category numbers follow the lists: module 1, identifier 2, function 3, keyword 4, constant
  // 5. abs before NoBracket shows the sort ignores letter case.
  QCOMPARE(Categories, QList<int>({3, 3, 3, 3, 1, 1, 2, 4, 4, 5}));
}

void TTestLanguage::HintsKeepTheLinesUnchanged() {
  // Hints keep all five lines in file order, padding and empty line included.
  TFrmEditor Editor(nullptr);
  QCOMPARE(Editor.Completion()->Signatures(),
           QStringList({"  Print(text)  ", "SendSysMessage(who, text)", "NoBracket", "", "abs(x)"}));
}

void TTestLanguage::WordsAreColouredWhateverTheirCase() {
  TFrmEditor Editor(nullptr);
  // Columns traced: 0 "if", 3 "While", 9 "UO", 12 "print", 21 "NoBracket", 31 "max", 35 "hp", 38
  // "0x1F", 44 the a inside single quotes, 48 the s inside double quotes, 52 inside "and", and 57
  // the space after "//".
  Editor.Memo->LoadText("if While UO print(1) NoBracket max hp 0x1F 'a' \"s\" and // c");
  QCOMPARE(StyleAt(Editor, 0, 0), int(tsKeyword));
  QCOMPARE(StyleAt(Editor, 3, 0), int(tsKeyword));
  QCOMPARE(StyleAt(Editor, 9, 0), int(tsModule));
  QCOMPARE(StyleAt(Editor, 12, 0), int(tsFunction));
  // NoBracket is listed without brackets and stays uncoloured.
  QCOMPARE(StyleAt(Editor, 21, 0), int(tsDefault));
  QCOMPARE(StyleAt(Editor, 31, 0), int(tsConstant));
  QCOMPARE(StyleAt(Editor, 35, 0), int(tsMember));
  QCOMPARE(StyleAt(Editor, 38, 0), int(tsNumber));
  // Text in single quotes takes the default style, not the string style.
  QCOMPARE(StyleAt(Editor, 44, 0), int(tsDefault));
  QCOMPARE(StyleAt(Editor, 48, 0), int(tsString));
  QCOMPARE(StyleAt(Editor, 52, 0), int(tsBoolean));
  QCOMPARE(StyleAt(Editor, 57, 0), int(tsComment));
}

void TTestLanguage::RemovedFunctionStaysColoured() {
  TFrmEditor Editor(nullptr);
  Editor.Memo->LoadText("print(1)");
  // Print is gone from the new list, yet print( keeps the function colour.
  WriteList(FunctionsFileName, "abs(x)\r\n");
  Editor.LoadSettings();
  QCOMPARE(StyleAt(Editor, 0, 0), int(tsFunction));
  // 1 + 2 + 1 + 2 + 1 = 7: one function, two modules, one identifier, two keywords and one
  // constant.
  QCOMPARE(Editor.Completion()->Entries().size(), 1 + 2 + 1 + 2 + 1);
  QCOMPARE(Editor.Completion()->Signatures(), QStringList({"abs(x)"}));
}

void TTestLanguage::IntellisenseOffShowsPlainText() {
  TFrmEditor Editor(nullptr);
  Editor.Memo->LoadText("program p()\n  if x\nendprogram\n");
  QCOMPARE(StyleAt(Editor, 2, 1), int(tsKeyword));
  // With the lexer attached, "program p()" opens a fold.
  QVERIFY(Editor.Memo->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, 0ul) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);

  // With Intellisense off, CodeCompletion=1 is not enough to turn completion on.
  WriteList(SettingsFileName, "[EDITOR]\r\nIntellisense=0\r\nCodeCompletion=1\r\n");
  Editor.LoadSettings();
  QCOMPARE(Editor.Memo->lexer(), nullptr);
  QCOMPARE(StyleAt(Editor, 2, 1), 0);
  QCOMPARE(Editor.Memo->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, 0ul), long(QsciScintillaBase::SC_FOLDLEVELBASE));
  QVERIFY(!Editor.Completion()->CompletionActive());
  QVERIFY(!Editor.Completion()->HintsActive());
}

void TTestLanguage::UnreadableWordListLeavesTheLanguageDetached() {
  TFrmEditor Editor(nullptr);
  QVERIFY(Editor.Memo->lexer() != nullptr);
  // A folder where the list should be: there, but not readable as a list. A missing list has no
  // words and is no error.
  QVERIFY(QFile::remove(Path(KeywordsFileName)));
  // A folder in the list's place makes the open fail.
  QVERIFY(QDir().mkdir(Path(KeywordsFileName)));
  try {
    Editor.LoadSettings();
    // Reached only if LoadSettings did not throw.
    QFAIL("the load did not fail");
  } catch (const EVekError &Error) {
    // The message starts with the path in quotes.
    QVERIFY(Error.Message().startsWith(QStringLiteral("Cannot open file \"%1\"").arg(Path(KeywordsFileName))));
  }
  // After the failed load, no lexer is attached.
  QCOMPARE(Editor.Memo->lexer(), nullptr);
  QVERIFY(QDir().rmdir(Path(KeywordsFileName)));
  // Once the folder is gone, the missing list loads as empty and the styler comes back.
  Editor.LoadSettings();
  QCOMPARE(Editor.Memo->lexer(), Editor.MemoStylerSRC);
  // An empty file is accepted just as a missing one is.
  WriteList(KeywordsFileName, "");
  Editor.LoadSettings();
  QCOMPARE(Editor.Memo->lexer(), Editor.MemoStylerSRC);
}

void TTestLanguage::EditorsShareOneLoad() {
  // The lists are aged first so their times are trusted and a second editor may reuse the load.
  AgeLists();
  TFrmEditor First(nullptr);
  // Counted after the first editor is built, so that editor's own load is not counted.
  const int Loads = TVocabulary::Loads();
  TFrmEditor Second(nullptr);
  Second.LoadSettings();
  First.LoadSettings();
  // Building Second and two calls to LoadSettings read nothing again.
  QCOMPARE(TVocabulary::Loads(), Loads);
  QCOMPARE(Second.MemoStylerSRC->Tokenizer(), First.MemoStylerSRC->Tokenizer());
  Second.Memo->LoadText("while MAX print");
  QCOMPARE(StyleAt(Second, 0, 0), int(tsKeyword));
  QCOMPARE(StyleAt(Second, 6, 0), int(tsConstant));
  QCOMPARE(StyleAt(Second, 10, 0), int(tsFunction));
  QCOMPARE(Second.Completion()->Entries().size(), First.Completion()->Entries().size());

  // Asked to, the lists are read again although none changed.
  TVocabulary::Reload();
  First.LoadSettings();
  Second.LoadSettings();
  QCOMPARE(TVocabulary::Loads(), Loads + 1);
  QCOMPARE(Second.MemoStylerSRC->Tokenizer(), First.MemoStylerSRC->Tokenizer());
}

void TTestLanguage::ChangedListIsPickedUp_data() {
  QTest::addColumn<QByteArray>("keywords");
  QTest::addColumn<bool>("replace");
  // Both rows are 11 bytes; the second keeps the old size, so only something other than size can
  // reveal the change.
  QTest::newRow("written in place") << QByteArray("IF\r\nwhile\r\nuntil\r\n") << false;
  // As the settings dialog writes it: a new file renamed over the old one, here of the same size.
  QTest::newRow("replaced by a file of the same size") << QByteArray("IF\r\nuntil\r\n") << true;
}

void TTestLanguage::ChangedListIsPickedUp() {
  QFETCH(QByteArray, keywords);
  QFETCH(bool, replace);
  AgeLists();
  TFrmEditor First(nullptr);
  TFrmEditor Second(nullptr);
  Second.Memo->LoadText("until");
  // "until" is no keyword yet.
  QCOMPARE(StyleAt(Second, 0, 0), int(tsDefault));
  const int Loads = TVocabulary::Loads();

  if (replace) {
    WriteList(KeywordsFileName + ".new", keywords);
    // rename replaces the old list with the new file in one step.
    QCOMPARE(std::rename(qPrintable(Path(KeywordsFileName + ".new")), qPrintable(Path(KeywordsFileName))), 0);
  } else {
    WriteList(KeywordsFileName, keywords);
  }
  // The new list is aged as well, so its time is trusted.
  AgeLists();
  Second.LoadSettings();
  QCOMPARE(StyleAt(Second, 0, 0), int(tsKeyword));
  // Second alone triggers the one new read.
  QCOMPARE(TVocabulary::Loads(), Loads + 1);
  // First has not reloaded yet, so it still holds the old words.
  QVERIFY(Second.MemoStylerSRC->Tokenizer() != First.MemoStylerSRC->Tokenizer());
  First.LoadSettings();
  // First takes up the words already loaded, with no further read.
  QCOMPARE(TVocabulary::Loads(), Loads + 1);
  QCOMPARE(First.MemoStylerSRC->Tokenizer(), Second.MemoStylerSRC->Tokenizer());
}

QTEST_MAIN(TTestLanguage)
#include "test_language.moc"
