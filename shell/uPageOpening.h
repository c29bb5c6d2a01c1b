#pragma once
// Opening a big file as a new page without holding up the window: the file is read on a worker
// thread while the status bar shows how far it is, with a Cancel button; the page joins the page
// control only once its editor holds the whole text. An error or a cancel leaves no page.

#include <QObject>
#include <QPointer>
#include <QString>
#include "editor/uDocumentLoader.h"
#include <memory>

class QTabWidget;
class TEditorPage;
class TStatusBar;
class TStatusProgress;

class TPageOpening : public QObject {
  Q_OBJECT

public:
  // Files from this size on are read in the background; smaller ones take a moment at most.
  static constexpr qint64 CBackgroundBytes = qint64(2) << 20;
  // The editor takes the text in pieces of this size, each a few hundredths of a second, with
  // the window going on between them.
  static constexpr qsizetype CPieceBytes = qsizetype(8) << 20;

  // Starts reading AFileName; the opening deletes itself once the page is there, the error shown
  // or the reading cancelled.
  TPageOpening(QTabWidget *APages, TStatusBar *AStatusBar, const QString &AFileName, QObject *AOwner);
  ~TPageOpening() override;

  // Stops reading at once; no page is made.
  void Cancel();

signals:
  // The page is in the page control, the active one.
  void Opened(TEditorPage *APage);

private:
  void Loaded();
  // Puts the next piece of the text into the editor, and the page in place after the last.
  void PlaceNext();
  void Failed(const QString &AMessage);

  QString FFileName;
  std::unique_ptr<TEditorPage> FPage;
  TLoadedDocument FDocument;
  // How much of the text the editor holds.
  qsizetype FPlaced = 0;
  TDocumentLoader *FLoader;
  // Gone already when the window takes its status bar down first.
  QPointer<TStatusProgress> FProgress;
};
