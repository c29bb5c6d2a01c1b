// Narrowing 25,000 completion entries as a word is typed and erased again, one step per key,
// against a proxy model filtering the same entries with a case-insensitive prefix expression.

#include "bench/uBenchMain.h"
#include "controls/uCompletion.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringListModel>

namespace {

// Every step of both benchmarks filters this many entries.
constexpr int CEntryCount = 25000;

QList<TCompletionEntry> Entries() {
  const QStringList Kinds = {QStringLiteral("var "), QStringLiteral("property "), QStringLiteral("event "),
                             QStringLiteral("method "), QStringLiteral("function ")};
  const QStringList Syllables = {QStringLiteral("Se"), QStringLiteral("nd"), QStringLiteral("Get"),
                                 QStringLiteral("Obj"), QStringLiteral("ma"), QStringLiteral("Ri"),
                                 QStringLiteral("to"), QStringLiteral("Ca")};
  QList<TCompletionEntry> Result;
  for (int I = 0; I < CEntryCount; ++I) {
    QString Name;
    // The name grows one syllable at a time: N picks syllable N mod 8, then becomes N/8+3, until
    // the name has at least 10 characters. For I=0, N goes 0, 3, 3, 3, which gives
    // "Se"+"Obj"+"Obj"+"Obj" = "SeObjObjObj".
    for (int N = I; Name.size() < 10; N = N / Syllables.size() + 3) Name += Syllables[N % Syllables.size()];
    // I%5 indexes both the kind and the second field, so "var " entries carry 1, "property "
    // entries 2, and so on up to 5.
    Result.append({Kinds[I % Kinds.size()] + Name + QString::number(I) + QStringLiteral("(who, value)"), 1 + I % 5});
  }
  return Result;
}

// The prefixes one keystroke after another: typing "sendm", then erasing it.
const QStringList CSteps = {QStringLiteral("s"),   QStringLiteral("se"),    QStringLiteral("sen"),
                            QStringLiteral("send"), QStringLiteral("sendm"), QStringLiteral("send"),
                            QStringLiteral("sen"), QStringLiteral("se"),    QStringLiteral("s"),
                            QString()};

void Narrow_ours(benchmark::State &AState) {
  TCompletionModel Model;
  Model.SetEntries(Entries());
  for (auto _ : AState)
    for (const QString &Step : CSteps) {
      // Each step narrows from the previous prefix. The sequence lengthens, shortens and ends on
      // the empty string, so a pass times both directions and the return to the full list.
      Model.Narrow(Step);
      benchmark::DoNotOptimize(Model.rowCount());
    }
  // This runs after timing: if "send" matched nothing, every step would have timed an empty
  // result, so the run is marked as an error.
  Model.Narrow(QStringLiteral("send"));
  if (Model.rowCount() == 0) AState.SkipWithError("nothing matched");
  // Each iteration runs the ten steps, so the rate is keystrokes per second.
  AState.SetItemsProcessed(AState.iterations() * CSteps.size());
}

void Narrow_baseline(benchmark::State &AState) {
  QStringList Texts;
  // The baseline filters the same texts; the second field is dropped because a string list has no
  // place for it.
  for (const TCompletionEntry &Entry : Entries()) Texts.append(Entry.Text);
  QStringListModel Source(Texts);
  QSortFilterProxyModel Proxy;
  Proxy.setSourceModel(&Source);
  // A new expression is compiled for each step, inside the timing, because the pattern changes
  // with every key.
  for (auto _ : AState)
    for (const QString &Step : CSteps) {
      // The name follows the kind word, the text up to the first space.
      Proxy.setFilterRegularExpression(QRegularExpression(QStringLiteral("^[^ ]* ") + QRegularExpression::escape(Step),
                                                          QRegularExpression::CaseInsensitiveOption));
      // The row count is read after each step, the same as in Narrow_ours.
      benchmark::DoNotOptimize(Proxy.rowCount());
    }
  AState.SetItemsProcessed(AState.iterations() * CSteps.size());
}

}  // namespace

// Milliseconds, because one iteration is ten steps over 25,000 entries.
BENCHMARK(Narrow_ours)->Name("Narrow/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Narrow_baseline)->Name("Narrow/baseline")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  // Uses the offscreen platform unless one is already set, so the widgets and models can be built
  // with no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  return RunBenchmarks(&argc, argv);
}
