#include "shell/uHelp.h"

#include "common/uCommon.h"
#include "shell/uEditorPage.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TFrmHelp::TFrmHelp(QWidget *AOwner) : QWidget(AOwner), WebBrowser(new QTextBrowser(this)) {
  setObjectName("FrmHelp");
  WebBrowser->setObjectName("WebBrowser");
  WebBrowser->setOpenExternalLinks(true);
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(WebBrowser);
  FormCreate();
}

QString TFrmHelp::HelpFileName() { return AppDir() + QStringLiteral("Help/index.html"); }

void TFrmHelp::FormCreate() {
  const QString FileName = HelpFileName();
  if (QFileInfo(FileName).isFile()) {
    WebBrowser->setSource(QUrl::fromLocalFile(FileName));
    return;
  }
  WebBrowser->setHtml(QStringLiteral("<h2>Help is not available</h2><p>The help file <b>%1</b> is missing.</p>"
                                     "<p>Reinstall VEK Scripter, or put its <code>Help</code> folder back beside the "
                                     "program.</p>")
                          .arg(FileName.toHtmlEscaped()));
}

void TFrmHelp::closeEvent(QCloseEvent *AEvent) {
  AEvent->accept();
  if (FEditorPage) FEditorPage->Release();
}
