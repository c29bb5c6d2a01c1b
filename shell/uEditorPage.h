#pragma once
// One tab of the main window: it hosts either an editor document or the help form, and relays the
// editor's state reports.

#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "editor/uEditorHost.h"

#include <QString>
#include <QWidget>
#include <memory>

class QTabWidget;
class TFrmEditor;
struct TLoadedDocument;
class TFrmHelp;

class TEditorPage : public QWidget, public TEditorHost {
  Q_OBJECT

public:
  // Each makes a page, appends it to AOwner and makes it the active page. CreateOpen raises the
  // file's error, and then no page is left behind.
  static TEditorPage *CreateNew(QTabWidget *AOwner, TVEKFileType AFileType);
  static TEditorPage *CreateOpen(QTabWidget *AOwner, const QString &AFileName);
  static TEditorPage *CreateHelp(QTabWidget *AOwner);
  // A page with an editor that is to take a file read in the background; not yet in AOwner.
  static std::unique_ptr<TEditorPage> CreateOpening(QTabWidget *AOwner);
  // Names APage's editor after the file its memo was given (TFrmEditor::NameOpened) and appends
  // the page to its page control as the active page.
  static TEditorPage *FinishOpening(std::unique_ptr<TEditorPage> APage, const QString &AFileName,
                                    const TLoadedDocument &ADocument);

  // Exactly one of the two is set.
  TFrmEditor *EditorForm = nullptr;
  TFrmHelp *HelpForm = nullptr;

  TEditorInfoEvent OnEditorInfoChanged() const { return FInfoChanged; }
  void SetOnEditorInfoChanged(const TEditorInfoEvent &AEvent) { FInfoChanged = AEvent; }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString &ACaption) override;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AIndex) override;

  // Takes the page out of its page control at once and destroys it (and its form) when control
  // returns to the event loop, so a hosted form may call this from its own handlers.
  void Release() override;

private:
  explicit TEditorPage(QTabWidget *AOwner);
  TFrmEditor *CreateEditor();
  void Attach();
  void DoEditorInfoChanged(const TEditorInfo &AEditorInfo);

  QTabWidget *FOwner;
  QString FCaption;
  int FImageIndex = -1;
  TEditorInfoEvent FInfoChanged;
};
