/*
 * Builds the status bar's pieces from plain Qt widgets. A TStatusPanel lays out an icon label,
 * hidden until SetIcon gets a non-null icon, before a text label that takes the spare width, and
 * can paint a thin separator at its right edge. TStatusBar creates the panels as its children and
 * keeps them in the order they were added, which is the order Panel(AIndex) uses. A progress
 * widget goes in as a permanent widget, so it stays at the bar's right end, and it forwards its
 * Cancel button's click as CancelClick.
 */
#include "controls/uStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>

TStatusPanel::TStatusPanel(QWidget *AOwner) : QWidget(AOwner), FIcon(new QLabel(this)), FText(new QLabel(this)) {
  auto *Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(4, 0, 4, 0);
  Layout->setSpacing(4);
  Layout->addWidget(FIcon);
  Layout->addWidget(FText, 1);
  // While hidden, the icon takes no room, so the text starts at the panel's left margin.
  FIcon->hide();
}

QString TStatusPanel::Text() const { return FText->text(); }

void TStatusPanel::SetText(const QString &AText) { FText->setText(AText); }

void TStatusPanel::SetIcon(const QIcon &AIcon) {
  FIcon->setPixmap(AIcon.pixmap(16, 16));
  // A null QIcon gives a null pixmap and hides the label again, so SetIcon(QIcon()) removes the
  // icon.
  FIcon->setVisible(!AIcon.isNull());
}

void TStatusPanel::SetCentered(bool ACentered) {
  FText->setAlignment((ACentered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TStatusPanel::SetBevel(bool ABevel) {
  FBevel = ABevel;
  update();
}

void TStatusPanel::paintEvent(QPaintEvent *AEvent) {
  QWidget::paintEvent(AEvent);
  if (!FBevel) return;
  QPainter Painter(this);
  Painter.setPen(palette().color(QPalette::Mid));
  // The line sits one pixel in from the right edge and stops 3 pixels short of the top and bottom.
  // On the 23-pixel bar it runs from y 3 to y 19.
  Painter.drawLine(width() - 1, 3, width() - 1, height() - 4);
}

TStatusBar::TStatusBar(QWidget *AOwner) : QStatusBar(AOwner) {
  setSizeGripEnabled(true);
  setFixedHeight(23);
}

TStatusPanel *TStatusBar::AddPanel(const QString &AText, int AWidth) {
  auto *Panel = new TStatusPanel(this);
  Panel->SetText(AText);
  // A fixed panel is AWidth wide, or as wide as its text needs when that is more.
  if (AWidth > 0) {
    Panel->setMinimumWidth(AWidth);
    Panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  }
  // Stretch 0 keeps a fixed panel at its width. Panels added with AWidth 0 get stretch 1 and share
  // whatever is left.
  addWidget(Panel, AWidth > 0 ? 0 : 1);
  FPanels.append(Panel);
  return Panel;
}

TStatusProgress::TStatusProgress(const QString &ACaption, QWidget *AOwner)
    : QWidget(AOwner), FCaption(new QLabel(ACaption, this)), FBar(new QProgressBar(this)) {
  setObjectName("StatusProgress");
  auto *Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(4, 0, 4, 0);
  Layout->setSpacing(4);
  FBar->setRange(0, 100);
  FBar->setFixedWidth(120);
  FBar->setMaximumHeight(16);
  auto *Cancel = new QToolButton(this);
  Cancel->setObjectName("BtnCancel");
  Cancel->setText(QStringLiteral("Cancel"));
  Cancel->setAutoRaise(true);
  Layout->addWidget(FCaption);
  Layout->addWidget(FBar);
  Layout->addWidget(Cancel);
  connect(Cancel, &QToolButton::clicked, this, &TStatusProgress::CancelClick);
}

QString TStatusProgress::Caption() const { return FCaption->text(); }

int TStatusProgress::Percent() const { return FBar->value(); }

void TStatusProgress::SetPercent(int APercent) { FBar->setValue(APercent); }

TStatusProgress *TStatusBar::AddProgress(const QString &ACaption) {
  auto *Progress = new TStatusProgress(ACaption, this);
  addPermanentWidget(Progress);
  return Progress;
}
