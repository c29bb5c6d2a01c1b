/*
 * Resolves include names to files, reads their declarations with a cache, and searches the
 * document and then its includes transitively. ForEachInclude is a breadth-first queue of files.
 * Each file is identified by its canonical path, so one reached twice, or through a cycle, is
 * visited once. FindDefinitions and IncludedDeclarations both walk it through FileDeclarations,
 * which rereads a file only when its size or modification time changed.
 */
#include "editor/uDefinitions.h"

#include "common/uTextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// Only declarations other than includes and modules declare a name.
bool DeclaresName(const TDeclaration &ADeclaration) {
  return ADeclaration.Kind != TDeclarationKind::Include && ADeclaration.Kind != TDeclarationKind::Module;
}

// Visits the includes of a document breadth first, nearest first, each file once.
template <typename TVisit>
void ForEachInclude(const QList<TDeclaration> &ADocument, const QString &ADocumentFolder, const QString &AExplorerRoot,
                    TVisit AVisit) {
  struct TPending {
    QString Folder;
    QList<TDeclaration> Declarations;
  };
  // Each queued file carries its own folder, so its includes are resolved beside it rather than
  // beside the document.
  QList<TPending> Pending{{ADocumentFolder, ADocument}};
  QSet<QString> Seen;
  while (!Pending.isEmpty()) {
    const TPending Current = Pending.takeFirst();
    for (const TDeclaration &Include : Current.Declarations) {
      if (Include.Kind != TDeclarationKind::Include) continue;
      const QString File = ResolveInclude(Include.Name, Current.Folder, AExplorerRoot);
      // Keying by canonical path makes two spellings of one file a single visit.
      const QString Key = QFileInfo(File).canonicalFilePath();
      if (File.isEmpty() || Seen.contains(Key)) continue;
      Seen.insert(Key);
      const QList<TDeclaration> Declarations = FileDeclarations(File);
      // Returning false from the visitor ends the whole walk; both callers here always return
      // true.
      if (!AVisit(File, Declarations)) return;
      Pending.append({QFileInfo(File).absolutePath(), Declarations});
    }
  }
}

}  // namespace

namespace {
// Stays empty until SetScriptsRootSource is called, and then ScriptsRoot returns an empty string.
std::function<QString()> GScriptsRoot;
}  // namespace

void SetScriptsRootSource(std::function<QString()> ASource) { GScriptsRoot = std::move(ASource); }

QString ScriptsRoot() { return GScriptsRoot ? GScriptsRoot() : QString(); }

QString ResolveInclude(const QString &AName, const QString &ADocumentFolder, const QString &AExplorerRoot) {
  QString Name = AName.trimmed();
  if (Name.isEmpty()) return {};
  // "Util" becomes "Util.inc", but a name that already has a suffix is used as it stands.
  if (QFileInfo(Name).suffix().isEmpty()) Name += QStringLiteral(".inc");
  // The document's folder is tried before the explorer root, and an empty folder is skipped.
  for (const QString &Folder : {ADocumentFolder, AExplorerRoot}) {
    if (Folder.isEmpty()) continue;
    const QFileInfo Candidate(QDir(Folder).filePath(Name));
    if (Candidate.isFile()) return QDir::cleanPath(Candidate.absoluteFilePath());
    // Scripts written where names ignore letter case include "Util" for util.inc.
    const QDir Parent = Candidate.absoluteDir();
    // When the exact name is missing, the first file in the folder whose name matches ignoring
    // case is taken.
    for (const QFileInfo &Entry : Parent.entryInfoList(QDir::Files))
      if (Entry.fileName().compare(Candidate.fileName(), Qt::CaseInsensitive) == 0) return QDir::cleanPath(Entry.absoluteFilePath());
  }
  return {};
}

QList<TDeclaration> ReadDeclarations(const QString &AFileName) {
  try {
    // ReadTextFile's EVekError for an unreadable file turns into an empty list.
    const QByteArray Text = ReadTextFile(AFileName).toUtf8();
    return ScanDeclarations(std::string_view(Text.constData(), static_cast<std::size_t>(Text.size())));
  } catch (const EVekError &) {
    return {};
  }
}

QList<TDeclaration> FileDeclarations(const QString &AFileName) {
  struct TCached {
    qint64 Size;
    QDateTime Modified;
    QList<TDeclaration> Declarations;
  };
  // Function-local and shared by every call; entries are replaced, never removed.
  static QHash<QString, TCached> Cache;
  const QFileInfo Info(AFileName);
  const auto Found = Cache.constFind(AFileName);
  if (Found != Cache.constEnd() && Found->Size == Info.size() && Found->Modified == Info.lastModified())
    return Found->Declarations;
  const QList<TDeclaration> Declarations = ReadDeclarations(AFileName);
  Cache.insert(AFileName, {Info.size(), Info.lastModified(), Declarations});
  return Declarations;
}

QList<TDefinitionPlace> FindDefinitions(const QString &AName, const QList<TDeclaration> &ADocument,
                                        const QString &ADocumentFolder, const QString &AExplorerRoot) {
  const auto Matches = [&AName](const TDeclaration &ADeclaration) {
    return DeclaresName(ADeclaration) && ADeclaration.Name.compare(AName, Qt::CaseInsensitive) == 0;
  };
  QList<TDefinitionPlace> Places;
  for (const TDeclaration &Declaration : ADocument)
    if (Matches(Declaration)) Places.append({QString(), Declaration});
  // Declarations in the document hide those in its includes, so no include is read then; an empty
  // name is not searched for in the includes either.
  if (!Places.isEmpty() || AName.isEmpty()) return Places;
  ForEachInclude(ADocument, ADocumentFolder, AExplorerRoot,
                 [&](const QString &AFile, const QList<TDeclaration> &ADeclarations) {
                   for (const TDeclaration &Declaration : ADeclarations)
                     if (Matches(Declaration)) Places.append({AFile, Declaration});
                   return true;
                 });
  return Places;
}

QList<TDefinitionPlace> IncludedDeclarations(const QList<TDeclaration> &ADocument, const QString &ADocumentFolder,
                                             const QString &AExplorerRoot) {
  QList<TDefinitionPlace> Places;
  ForEachInclude(ADocument, ADocumentFolder, AExplorerRoot,
                 [&Places](const QString &AFile, const QList<TDeclaration> &ADeclarations) {
                   for (const TDeclaration &Declaration : ADeclarations)
                     if (DeclaresName(Declaration)) Places.append({AFile, Declaration});
                   return true;
                 });
  return Places;
}

QString DefinitionTip(const TDeclaration &ADeclaration) {
  const QString Tip = DeclarationText(ADeclaration);
  // The comment follows the declaration's text after a blank line.
  return ADeclaration.Comment.isEmpty() ? Tip : Tip + QStringLiteral("\n\n") + ADeclaration.Comment;
}
