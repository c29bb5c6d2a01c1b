#pragma once
// The help form: shows the local help pages (HelpDir(): beside the program, or installed), with
// Back and Home.
//
// Pages and their pictures are read only from the Help folder: a page that is missing there shows
// a short page naming the file. Links are followed only within the folder; links to the web open
// in the desktop's browser; any other link does nothing.

#include <QWidget>

class QAction;
class QTextBrowser;
class QToolBar;
class TEditorPage;

class TFrmHelp : public QWidget {
  Q_OBJECT

public:
  explicit TFrmHelp(QWidget *AOwner);

  QToolBar *BarHelp;
  // Back goes to the page shown before (Alt+Left); Home to the first help page (Alt+Home).
  QAction *BtnHelpBack;
  QAction *BtnHelpHome;
  QTextBrowser *WebBrowser;

  TEditorPage *EditorPage() const { return FEditorPage; }
  void SetEditorPage(TEditorPage *APage) { FEditorPage = APage; }
  bool FormCanClose() const { return true; }

  static QString HelpFileName();

protected:
  void closeEvent(QCloseEvent *AEvent) override;

private:
  TEditorPage *FEditorPage = nullptr;
};
