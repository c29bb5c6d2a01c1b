#pragma once
// The help form: shows the local help pages beside the program.

#include <QWidget>

class QTextBrowser;
class TEditorPage;

class TFrmHelp : public QWidget {
  Q_OBJECT

public:
  explicit TFrmHelp(QWidget *AOwner);

  QTextBrowser *WebBrowser;

  TEditorPage *EditorPage() const { return FEditorPage; }
  void SetEditorPage(TEditorPage *APage) { FEditorPage = APage; }
  bool FormCanClose() const { return true; }

  static QString HelpFileName();

protected:
  void closeEvent(QCloseEvent *AEvent) override;

private:
  void FormCreate();

  TEditorPage *FEditorPage = nullptr;
};
