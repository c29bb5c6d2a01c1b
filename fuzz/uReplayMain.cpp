// Replays saved inputs through a fuzz target's entry point with the normal compiler, so every
// past finding stays fixed: each argument is a file or a folder of files.

#include "fuzz/uFuzzTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

bool Replay(const QString &APath) {
  QFile File(APath);
  if (!File.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(APath));
    return false;
  }
  const QByteArray Bytes = File.readAll();
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(Bytes.constData()), std::size_t(Bytes.size()));
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  int Replayed = 0;
  for (int Index = 1; Index < argc; ++Index) {
    const QString Path = QString::fromLocal8Bit(argv[Index]);
    QStringList Files;
    if (QFileInfo(Path).isDir()) {
      QDirIterator Iterator(Path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (Iterator.hasNext()) Files.append(Iterator.next());
      Files.sort();
    } else {
      Files.append(Path);
    }
    for (const QString &File : Files) {
      if (!Replay(File)) return 1;
      ++Replayed;
    }
  }
  std::printf("%d inputs replayed\n", Replayed);
  // A replay that found no input at all has checked nothing.
  return Replayed > 0 ? 0 : 1;
}
