#pragma once
// Finding where a name is declared: in the document, then in the files it includes (and theirs,
// each once, so an include cycle ends), as the tokenizer reads them.

#include "controls/uScriptScan.h"

#include <QList>
#include <QString>

#include <functional>

// The folder the user keeps scripts under (the file explorer's root), where includes are looked
// for after the document's own folder: the window that shows the explorer tells where it is while
// it lives.
void SetScriptsRootSource(std::function<QString()> ASource);
QString ScriptsRoot();

struct TDefinitionPlace {
  QString FileName;  // empty: the document itself
  TDeclaration Declaration;
};

// The file an include names: `include "name"` is looked for beside the document, then under
// AExplorerRoot, with ".inc" added when the name has no extension, its file name in any letter
// case when the exact one is missing. Empty when neither exists.
QString ResolveInclude(const QString &AName, const QString &ADocumentFolder, const QString &AExplorerRoot);

// The declarations of a script file as it is now; an unreadable file declares nothing. Any thread.
QList<TDeclaration> ReadDeclarations(const QString &AFileName);
// The same, read again only when the file changed since the last call. The window's thread only.
QList<TDeclaration> FileDeclarations(const QString &AFileName);

// The declarations of AName (letter case ignored): those of the document when it has any,
// otherwise those of its includes, nearest first. Includes and used modules are not declarations
// of a name.
QList<TDefinitionPlace> FindDefinitions(const QString &AName, const QList<TDeclaration> &ADocument,
                                        const QString &ADocumentFolder, const QString &AExplorerRoot);

// Every declaration of the document's includes (and theirs), for completion.
QList<TDefinitionPlace> IncludedDeclarations(const QList<TDeclaration> &ADocument, const QString &ADocumentFolder,
                                             const QString &AExplorerRoot);

// What resting the mouse on a declared name tells: a function's signature, or a constant's
// "NAME := value", with the comment above its declaration after it.
QString DefinitionTip(const TDeclaration &ADeclaration);
