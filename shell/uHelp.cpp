/*
 * Shows the local help pages in a text browser held to the help folder: each loaded page or
 * picture, and each clicked link, must resolve to a path beneath the folder's canonical path. Web
 * links open in the desktop's browser, and a page that cannot be read is replaced by a short
 * generated page naming it. The form wires Back and Home to the browser's history and keeps their
 * keys within the form. On close it releases the editor page it was given.
 */
#include "shell/uHelp.h"

#include "common/uApplication.h"
#include "common/uCommon.h"
#include "shell/uEditorPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString HelpFolder() { return QDir::cleanPath(HelpDir()); }

// Links are followed to the end, so a link inside the folder cannot lead out of it.
bool InsideHelpFolder(const QString &APath) {
  const QFileInfo Info(APath);
  // A path that does not exist cannot be made canonical, so it is only made absolute. A missing
  // folder gives an empty canonical path, and then every path is refused.
  const QString Path = Info.exists() ? Info.canonicalFilePath() : Info.absoluteFilePath();
  const QString Folder = QFileInfo(HelpFolder()).canonicalFilePath();
  // The added slash keeps out the folder itself and any sibling with the same prefix: with the
  // folder /opt/x/Help, the path /opt/x/HelpOld/a.html fails.
  return !Folder.isEmpty() && Path.startsWith(Folder + u'/');
}

bool IsWebLink(const QUrl &AUrl) {
  // The scheme is compared in lower case, so HTTPS counts; mailto, file and every other scheme do
  // not.
  const QString Scheme = AUrl.scheme().toLower();
  return Scheme == QLatin1String("http") || Scheme == QLatin1String("https");
}

QString MissingPage(const QString &AName) {
  // The name is HTML-escaped, so a file name containing < or & shows as text.
  return QStringLiteral("<h2>Help is not available</h2><p>The help page <b>%1</b> is missing.</p>"
                        "<p>Reinstall VEK Scripter, or put its <code>Help</code> folder back beside the "
                        "program.</p>")
      .arg(AName.toHtmlEscaped());
}

// A browser that reads pages and pictures from the Help folder only and follows links only
// within it; web links open in the desktop's browser, every other link does nothing.
class THelpBrowser : public QTextBrowser {
public:
  explicit THelpBrowser(QWidget *AOwner) : QTextBrowser(AOwner) {
    // The browser no longer navigates by itself, so every click goes through Follow.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &ALink) { RunGuarded([&] { Follow(ALink); }); });
  }

protected:
  QVariant loadResource(int AType, const QUrl &AName) override {
    // Only a local file can pass; any other URL gives an empty path and is refused.
    const QString Path = AName.isLocalFile() ? AName.toLocalFile() : QString();
    const bool Readable = !Path.isEmpty() && InsideHelpFolder(Path) && QFileInfo(Path).isFile();
    if (Readable) return QTextBrowser::loadResource(AType, AName);
    // A refused picture or other non-page resource loads as nothing; only a page gets the notice.
    if (AType != QTextDocument::HtmlResource) return QVariant();
    return MissingPage(Path.isEmpty() ? AName.toString() : QDir::toNativeSeparators(Path));
  }

private:
  void Follow(const QUrl &ALink) {
    if (IsWebLink(ALink)) {
      QDesktopServices::openUrl(ALink);
      return;
    }
    // A relative link such as ../x.html is resolved against the page shown, so the check applies
    // to where the link actually points.
    const QUrl Target = source().resolved(ALink);
    if (Target.isLocalFile() && InsideHelpFolder(Target.toLocalFile())) setSource(Target);
  }
};

}  // namespace

TFrmHelp::TFrmHelp(QWidget *AOwner) : QWidget(AOwner) {
  setObjectName("FrmHelp");
  BarHelp = new QToolBar(this);
  BarHelp->setObjectName("BarHelp");
  BarHelp->setIconSize(QSize(16, 16));
  BarHelp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  WebBrowser = new THelpBrowser(this);
  WebBrowser->setObjectName("WebBrowser");

  BtnHelpBack = BarHelp->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
  BtnHelpBack->setObjectName("BtnHelpBack");
  BtnHelpBack->setShortcut(QKeySequence::Back);
  // Back starts disabled because there is no history yet; backwardAvailable enables it after a
  // second page is shown.
  BtnHelpBack->setEnabled(false);
  BtnHelpHome = BarHelp->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Home"));
  BtnHelpHome->setObjectName("BtnHelpHome");
  BtnHelpHome->setShortcut(Qt::ALT | Qt::Key_Home);
  for (QAction *Action : {BtnHelpBack, BtnHelpHome}) {
    // The keys belong to this page, not to the whole window.
    Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // This gives tooltips such as "Home (Alt+Home)".
    Action->setToolTip(Action->text() + QStringLiteral(" (") + Action->shortcut().toString() + u')');
    // The action is added to the form too, so its key works while the focus is anywhere inside the
    // form.
    addAction(Action);
  }
  connect(BtnHelpBack, &QAction::triggered, WebBrowser, Guarded([this] { WebBrowser->backward(); }));
  connect(BtnHelpHome, &QAction::triggered, WebBrowser, Guarded([this] { WebBrowser->home(); }));
  connect(WebBrowser, &QTextBrowser::backwardAvailable, BtnHelpBack, &QAction::setEnabled);

  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(BarHelp);
  Layout->addWidget(WebBrowser);
  setFocusProxy(WebBrowser);
  // The first page is loaded last, after Back has been connected to the browser's history.
  WebBrowser->setSource(QUrl::fromLocalFile(HelpFileName()));
}

QString TFrmHelp::HelpFileName() { return HelpDir() + QStringLiteral("index.html"); }

void TFrmHelp::closeEvent(QCloseEvent *AEvent) {
  AEvent->accept();
  if (FEditorPage) FEditorPage->Release();
}
