#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "tests/uTestHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Files that fight back: pipes and devices where a document is expected, files of other users,
// hard links, names as long as the file system allows, a limit on the size of files.
class TTestFiles : public QObject {
  Q_OBJECT

private:
  QTemporaryDir *FDir = nullptr;
  QString Path(const QString &AName) const { return FDir->filePath(AName); }
  // The names in the test's folder: a save leaves nothing of its own behind.
  QStringList Names() const { return QDir(FDir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

private slots:
  void init() {
    FDir = new QTemporaryDir;
    QVERIFY(FDir->isValid());
  }
  void cleanup() {
    // A folder a test made read-only must be emptied all the same.
    QFile::setPermissions(FDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    delete FDir;
  }

  void ReadRefusesWhatIsNotARegularFile_data();
  void ReadRefusesWhatIsNotARegularFile();
  void SaveRefusesWhatIsNotARegularFile_data();
  void SaveRefusesWhatIsNotARegularFile();
  void SaveKeepsTheModeExactly_data();
  void SaveKeepsTheModeExactly();
  void SaveKeepsHardLinks();
  void LongNamesAreSaved_data();
  void LongNamesAreSaved();
  void FileSizeLimitFailsLikeAFullDisk();
  void OtherUsersFileKeepsItsOwner();
  void GroupIsKept();
  void ReadOnlyFolderWritesInPlace();
  void FailedWriteInPlaceKeepsTheOldText();
};

namespace {

// Runs ABody in a child process and returns its exit code, or 128 + the signal that ended it.
// With AUser set, the child first becomes that user (ids 65534 unless given), with AGroups as its
// only further groups; only root may do that.
int RunInChild(const std::function<int()> &ABody, bool AUser = false, const std::vector<gid_t> &AGroups = {}) {
  const pid_t Child = fork();
  if (Child == 0) {
    int Code = 99;
    if (AUser && (setgroups(AGroups.size(), AGroups.data()) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(98);
    try {
      Code = ABody();
    } catch (...) {
      Code = 97;
    }
    _exit(Code);
  }
  int Status = 0;
  if (Child < 0 || waitpid(Child, &Status, 0) != Child) return -1;
  return WIFSIGNALED(Status) ? 128 + WTERMSIG(Status) : WEXITSTATUS(Status);
}

// The text of the error a write raises, or empty when it succeeded.
QString WriteError(const QString &AFileName, const QStringList &ALines) {
  try {
    WriteTextLines(AFileName, ALines);
  } catch (const EVekError &Error) {
    return Error.Message();
  }
  return {};
}

struct stat StatOf(const QString &AFileName) {
  struct stat Info {};
  ::stat(QFile::encodeName(AFileName).constData(), &Info);
  return Info;
}

}  // namespace

void TTestFiles::ReadRefusesWhatIsNotARegularFile_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("fifo") << "fifo" << "It is not a regular file";
  QTest::newRow("link to a fifo") << "link to fifo" << "It is not a regular file";
  QTest::newRow("link to /dev/zero") << "/dev/zero" << "It is not a regular file";
  QTest::newRow("link to /dev/null") << "/dev/null" << "It is not a regular file";
  QTest::newRow("folder") << "folder" << "It is a folder, not a file.";
}

void TTestFiles::ReadRefusesWhatIsNotARegularFile() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  const QString Name = Path("x.src");
  if (kind == "fifo") {
    QCOMPARE(mkfifo(QFile::encodeName(Name).constData(), 0644), 0);
  } else if (kind == "link to fifo") {
    QCOMPARE(mkfifo(QFile::encodeName(Path("pipe")).constData(), 0644), 0);
    QVERIFY(QFile::link(Path("pipe"), Name));
  } else if (kind == "folder") {
    QVERIFY(QDir(FDir->path()).mkdir("x.src"));
  } else {
    QVERIFY(QFile::link(kind, Name));
  }
  // Were the pipe opened for a blocking read, this would wait for a writer for ever; /dev/zero
  // would be read until memory runs out.
  try {
    ReadTextFile(Name);
    QFAIL("the read did not fail");
  } catch (const EVekError &Error) {
    QVERIFY2(Error.Message().startsWith(QStringLiteral("Cannot open file \"%1\". %2").arg(Name, reason)),
             qPrintable(Error.Message()));
  }
}

void TTestFiles::SaveRefusesWhatIsNotARegularFile_data() {
  QTest::addColumn<QString>("target");
  QTest::newRow("fifo") << "fifo";
  QTest::newRow("link to /dev/null") << "/dev/null";
}

void TTestFiles::SaveRefusesWhatIsNotARegularFile() {
  QFETCH(QString, target);
  const QString Name = Path("x.src");
  if (target == "fifo")
    QCOMPARE(mkfifo(QFile::encodeName(Name).constData(), 0644), 0);
  else
    QVERIFY(QFile::link(target, Name));
  const QString Error = WriteError(Name, {"text"});
  QVERIFY2(Error.startsWith(QStringLiteral("Cannot create file \"%1\". It is not a regular file").arg(Name)),
           qPrintable(Error));
  // The pipe or the link is still there, not replaced by a regular file.
  if (target == "fifo") {
    QVERIFY(S_ISFIFO(StatOf(Name).st_mode));
  } else {
    QVERIFY(QFileInfo(Name).isSymLink());
    QCOMPARE(QFileInfo(Name).symLinkTarget(), target);
  }
  QCOMPARE(Names(), QStringList({"x.src"}));
}

void TTestFiles::SaveKeepsTheModeExactly_data() {
  QTest::addColumn<int>("mode");
  QTest::newRow("read-only for all") << 0444;
  QTest::newRow("owner and group") << 0640;
  QTest::newRow("executable") << 0755;
  QTest::newRow("owner only") << 0600;
  QTest::newRow("set-group-id") << 02775;
}

void TTestFiles::SaveKeepsTheModeExactly() {
  QFETCH(int, mode);
  const QString Name = Path("m.src");
  QVERIFY(WriteBytes(Name, "old\r\n"));
  QCOMPARE(::chmod(QFile::encodeName(Name).constData(), mode_t(mode)), 0);
  WriteTextLines(Name, {"new"});
  QCOMPARE(ReadBytes(Name), QByteArray("new\r\n"));
  QCOMPARE(int(StatOf(Name).st_mode & 07777), mode);
  QCOMPARE(Names(), QStringList({"m.src"}));
}

void TTestFiles::SaveKeepsHardLinks() {
  const QString Name = Path("a.src");
  const QString Other = Path("b.src");
  QVERIFY(WriteBytes(Name, "old text\r\n"));
  QCOMPARE(::link(QFile::encodeName(Name).constData(), QFile::encodeName(Other).constData()), 0);
  const ino_t Inode = StatOf(Name).st_ino;
  WriteTextLines(Name, {"new"});
  QCOMPARE(ReadBytes(Name), QByteArray("new\r\n"));
  QCOMPARE(ReadBytes(Other), QByteArray("new\r\n"));
  QCOMPARE(StatOf(Name).st_ino, Inode);
  QCOMPARE(StatOf(Name).st_nlink, nlink_t(2));
  // The backup of the old text is gone once the new one is written.
  QCOMPARE(Names(), QStringList({"a.src", "b.src"}));
}

void TTestFiles::LongNamesAreSaved_data() {
  QTest::addColumn<int>("length");
  for (const int Length : {249, 250, 251, 254, 255}) QTest::newRow(qPrintable(QString::number(Length))) << Length;
}

void TTestFiles::LongNamesAreSaved() {
  QFETCH(int, length);
  const QString FileName = QString(length - 4, u'n') + ".src";
  const QString Name = Path(FileName);
  QCOMPARE(WriteError(Name, {"first"}), QString());
  QCOMPARE(ReadBytes(Name), QByteArray("first\r\n"));
  QCOMPARE(WriteError(Name, {"second"}), QString());
  QCOMPARE(ReadBytes(Name), QByteArray("second\r\n"));
  QCOMPARE(ReadTextLines(Name), QStringList({"second"}));
  QCOMPARE(Names(), QStringList({FileName}));
}

void TTestFiles::FileSizeLimitFailsLikeAFullDisk() {
  const QString Name = Path("big.src");
  QVERIFY(WriteBytes(Name, "old\r\n"));
  // In a child, as the program would be: the signal as the system sets it, until the program's
  // start-up ignores it.
  const int Code = RunInChild([&] {
    std::signal(SIGXFSZ, SIG_DFL);
    IgnoreFileSizeSignal();
    rlimit Limit{};
    getrlimit(RLIMIT_FSIZE, &Limit);
    Limit.rlim_cur = 64;
    if (setrlimit(RLIMIT_FSIZE, &Limit) != 0) return 10;
    const QString Error = WriteError(Name, {QString(200, u'x')});
    if (Error.isEmpty()) return 11;
    return Error.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(Name)) &&
                   Error.contains(SystemErrorText(EFBIG))
               ? 0
               : 12;
  });
  QCOMPARE(Code, 0);
  QCOMPARE(ReadBytes(Name), QByteArray("old\r\n"));
  QCOMPARE(Names(), QStringList({"big.src"}));
}

void TTestFiles::OtherUsersFileKeepsItsOwner() {
  if (geteuid() != 0) QSKIP("needs root to give a file to another user and to save as an ordinary one");
  QVERIFY(QFile::setPermissions(FDir->path(), QFile::Permissions(0x7777)));
  const QString Name = Path("theirs.src");
  QVERIFY(WriteBytes(Name, "old\r\n"));
  QCOMPARE(::chown(QFile::encodeName(Name).constData(), 1234, 1234), 0);
  QCOMPARE(::chmod(QFile::encodeName(Name).constData(), 0666), 0);
  const ino_t Inode = StatOf(Name).st_ino;
  // An ordinary user may write the file but cannot give a new one its owner: it is written where
  // it stands.
  QCOMPARE(RunInChild([&] { return WriteError(Name, {"new"}).isEmpty() ? 0 : 1; }, true), 0);
  QCOMPARE(ReadBytes(Name), QByteArray("new\r\n"));
  const struct stat After = StatOf(Name);
  QCOMPARE(After.st_uid, uid_t(1234));
  QCOMPARE(After.st_gid, gid_t(1234));
  QCOMPARE(int(After.st_mode & 07777), 0666);
  QCOMPARE(After.st_ino, Inode);
  QCOMPARE(Names(), QStringList({"theirs.src"}));
}

void TTestFiles::GroupIsKept() {
  if (geteuid() != 0) QSKIP("needs root to save as an ordinary user in a further group");
  QVERIFY(QFile::setPermissions(FDir->path(), QFile::Permissions(0x7777)));
  const QString Name = Path("shared.src");
  QVERIFY(WriteBytes(Name, "old\r\n"));
  QCOMPARE(::chown(QFile::encodeName(Name).constData(), 65534, 4321), 0);
  QCOMPARE(::chmod(QFile::encodeName(Name).constData(), 0640), 0);
  // The user's own file in a group of the user's that is not its main one.
  QCOMPARE(RunInChild([&] { return WriteError(Name, {"new"}).isEmpty() ? 0 : 1; }, true, {4321}), 0);
  QCOMPARE(ReadBytes(Name), QByteArray("new\r\n"));
  const struct stat After = StatOf(Name);
  QCOMPARE(After.st_uid, uid_t(65534));
  QCOMPARE(After.st_gid, gid_t(4321));
  QCOMPARE(int(After.st_mode & 07777), 0640);
  QCOMPARE(Names(), QStringList({"shared.src"}));
}

void TTestFiles::ReadOnlyFolderWritesInPlace() {
  const QString Name = Path("settings.ini");
  QVERIFY(WriteBytes(Name, "[EDITOR]\r\nTabSize=3\r\n"));
  const bool Root = geteuid() == 0;
  if (Root) QCOMPARE(::chown(QFile::encodeName(Name).constData(), 65534, 65534), 0);
  QCOMPARE(::chmod(QFile::encodeName(FDir->path()).constData(), 0555), 0);
  // The folder takes no new file, but the file itself may be written.
  const auto Save = [&] { return WriteError(Name, {"[EDITOR]", "TabSize=4"}).isEmpty() ? 0 : 1; };
  QCOMPARE(Root ? RunInChild(Save, true) : Save(), 0);
  QCOMPARE(ReadBytes(Name), QByteArray("[EDITOR]\r\nTabSize=4\r\n"));
  QCOMPARE(Names(), QStringList({"settings.ini"}));
}

void TTestFiles::FailedWriteInPlaceKeepsTheOldText() {
  const QString Name = Path("a.src");
  QVERIFY(WriteBytes(Name, "old text\r\n"));
  // A hard link makes the save write in place; the limit stops it half way.
  QCOMPARE(::link(QFile::encodeName(Name).constData(), QFile::encodeName(Path("b.src")).constData()), 0);
  const int Code = RunInChild([&] {
    IgnoreFileSizeSignal();
    rlimit Limit{};
    getrlimit(RLIMIT_FSIZE, &Limit);
    Limit.rlim_cur = 64;
    if (setrlimit(RLIMIT_FSIZE, &Limit) != 0) return 10;
    return WriteError(Name, {QString(200, u'x')}).contains(SystemErrorText(EFBIG)) ? 0 : 11;
  });
  QCOMPARE(Code, 0);
  QCOMPARE(ReadBytes(Name), QByteArray("old text\r\n"));
  QCOMPARE(ReadBytes(Path("b.src")), QByteArray("old text\r\n"));
  QCOMPARE(Names(), QStringList({"a.src", "b.src"}));
}

QTEST_GUILESS_MAIN(TTestFiles)

#include "test_files.moc"
