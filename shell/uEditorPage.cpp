/*
 * Builds the main window's tabs. A TEditorPage is a widget with a margin-free vertical layout that
 * holds either a TFrmEditor or a TFrmHelp. Each factory creates the hosted form first and calls
 * Attach last, which adds the tab, applies the stored caption and icon, and focuses the editor.
 * CreateOpening and FinishOpening split that sequence, so a file read in the background is
 * complete before its tab appears.
 */
#include "shell/uEditorPage.h"

#include "controls/uIconTable.h"
#include "editor/uEditor.h"
#include "shell/uHelp.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

// The page starts with no parent; addTab reparents it into FOwner when Attach runs.
TEditorPage::TEditorPage(QTabWidget *AOwner) : QWidget(nullptr), FOwner(AOwner) {
  setObjectName("EditorPage");
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
}

namespace {

// A tab's text marks its shortcut letter with "&"; a file name's own "&" is a character.
QString TabText(const QString &ACaption) {
  QString Text = ACaption;
  // Doubling the ampersand makes "R&D.src" show as written instead of underlining the D.
  return Text.replace(u'&', QLatin1String("&&"));
}

}  // namespace

TFrmEditor *TEditorPage::CreateEditor() {
  EditorForm = new TFrmEditor(this);
  // Reports go through DoEditorInfoChanged rather than straight to the handler, so a handler set
  // later with SetOnEditorInfoChanged still receives them.
  EditorForm->SetOnInfoChanged([this](const TEditorInfo &AEditorInfo) { DoEditorInfoChanged(AEditorInfo); });
  EditorForm->SetEditorPage(this);
  layout()->addWidget(EditorForm);
  return EditorForm;
}

void TEditorPage::Attach() {
  FOwner->setCurrentIndex(FOwner->addTab(this, TabText(FCaption)));
  // This applies the icon stored while the page had no tab index yet.
  SetImageIndex(FImageIndex);
  if (EditorForm) EditorForm->setFocus();
}

TEditorPage *TEditorPage::CreateNew(QTabWidget *AOwner, TVEKFileType AFileType) {
  auto *Page = new TEditorPage(AOwner);
  Page->CreateEditor()->NewFile(AFileType);
  Page->Attach();
  return Page;
}

TEditorPage *TEditorPage::CreateOpen(QTabWidget *AOwner, const QString &AFileName) {
  // The file is loaded before the page joins the page control, so a file that cannot be read
  // leaves no tab.
  auto Page = std::unique_ptr<TEditorPage>(new TEditorPage(AOwner));
  Page->CreateEditor()->OpenFile(AFileName);
  Page->Attach();
  // The tab widget takes the page only in Attach; if OpenFile throws, the unique_ptr deletes the
  // page and no tab remains.
  return Page.release();
}

std::unique_ptr<TEditorPage> TEditorPage::CreateOpening(QTabWidget *AOwner) {
  auto Page = std::unique_ptr<TEditorPage>(new TEditorPage(AOwner));
  Page->CreateEditor();
  return Page;
}

TEditorPage *TEditorPage::FinishOpening(std::unique_ptr<TEditorPage> APage, const QString &AFileName,
                                        const TLoadedDocument &ADocument) {
  APage->EditorForm->NameOpened(AFileName, ADocument);
  APage->Attach();
  return APage.release();
}

TEditorPage *TEditorPage::CreateHelp(QTabWidget *AOwner) {
  auto *Page = new TEditorPage(AOwner);
  Page->HelpForm = new TFrmHelp(Page);
  Page->HelpForm->SetEditorPage(Page);
  Page->layout()->addWidget(Page->HelpForm);
  Page->FImageIndex = 41;
  Page->FCaption = QStringLiteral("VEK Help");
  Page->Attach();
  return Page;
}

void TEditorPage::SetCaption(const QString &ACaption) {
  FCaption = ACaption;
  const int Index = FOwner->indexOf(this);
  // indexOf gives -1 while the page is not in the tab widget; the caption is then only stored, and
  // Attach uses it later.
  if (Index >= 0) FOwner->setTabText(Index, TabText(ACaption));
}

void TEditorPage::SetImageIndex(int AIndex) {
  FImageIndex = AIndex;
  const int Index = FOwner->indexOf(this);
  // A negative index clears the icon.
  if (Index >= 0) FOwner->setTabIcon(Index, AIndex < 0 ? QIcon() : TIconTable::Icon(AIndex));
}

void TEditorPage::Release() {
  const int Index = FOwner->indexOf(this);
  if (Index >= 0) FOwner->removeTab(Index);
  // Hiding now removes the page from view at once, even though deletion waits for the event loop.
  hide();
  deleteLater();
}

void TEditorPage::DoEditorInfoChanged(const TEditorInfo &AEditorInfo) {
  // Without a handler the report is dropped.
  if (FInfoChanged) FInfoChanged(AEditorInfo);
}
