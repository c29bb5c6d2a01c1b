#include "shell/uHelp.h"

#include "common/uApplication.h"
#include "common/uCommon.h"
#include "shell/uEditorPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString HelpFolder() { return QDir::cleanPath(AppDir() + QStringLiteral("Help")); }

bool InsideHelpFolder(const QString &APath) {
  const QString Path = QFileInfo(APath).absoluteFilePath();
  return Path.startsWith(HelpFolder() + u'/');
}

QString MissingPage(const QString &AName) {
  return QStringLiteral("<h2>Help is not available</h2><p>The help page <b>%1</b> is missing.</p>"
                        "<p>Reinstall VEK Scripter, or put its <code>Help</code> folder back beside the "
                        "program.</p>")
      .arg(AName.toHtmlEscaped());
}

// A browser that reads pages and pictures from the Help folder only.
class THelpBrowser : public QTextBrowser {
public:
  using QTextBrowser::QTextBrowser;

protected:
  QVariant loadResource(int AType, const QUrl &AName) override {
    const QString Path = AName.isLocalFile() ? AName.toLocalFile() : QString();
    const bool Readable = !Path.isEmpty() && InsideHelpFolder(Path) && QFileInfo(Path).isFile();
    if (Readable) return QTextBrowser::loadResource(AType, AName);
    if (AType != QTextDocument::HtmlResource) return QVariant();
    return MissingPage(Path.isEmpty() ? AName.toString() : QDir::toNativeSeparators(Path));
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
  WebBrowser->setOpenExternalLinks(true);

  BtnHelpBack = BarHelp->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
  BtnHelpBack->setObjectName("BtnHelpBack");
  BtnHelpBack->setShortcut(QKeySequence::Back);
  BtnHelpBack->setEnabled(false);
  BtnHelpHome = BarHelp->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Home"));
  BtnHelpHome->setObjectName("BtnHelpHome");
  BtnHelpHome->setShortcut(Qt::ALT | Qt::Key_Home);
  for (QAction *Action : {BtnHelpBack, BtnHelpHome}) {
    // The keys belong to this page, not to the whole window.
    Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Action->setToolTip(Action->text() + QStringLiteral(" (") + Action->shortcut().toString() + u')');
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
  WebBrowser->setSource(QUrl::fromLocalFile(HelpFileName()));
}

QString TFrmHelp::HelpFileName() { return AppDir() + QStringLiteral("Help/index.html"); }

void TFrmHelp::closeEvent(QCloseEvent *AEvent) {
  AEvent->accept();
  if (FEditorPage) FEditorPage->Release();
}
