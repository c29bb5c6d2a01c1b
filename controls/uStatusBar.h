#pragma once
// A status bar made of panels side by side, each an optional icon before a text.

#include <QIcon>
#include <QStatusBar>

class QLabel;

class TStatusPanel : public QWidget {
  Q_OBJECT

public:
  explicit TStatusPanel(QWidget *AOwner);

  QString Text() const;
  void SetText(const QString &AText);
  void SetIcon(const QIcon &AIcon);
  void SetCentered(bool ACentered);
  void SetBevel(bool ABevel);

protected:
  void paintEvent(QPaintEvent *AEvent) override;

private:
  QLabel *FIcon;
  QLabel *FText;
  bool FBevel = false;
};

class TStatusBar : public QStatusBar {
  Q_OBJECT

public:
  explicit TStatusBar(QWidget *AOwner);

  // AWidth is the panel's width, widened when its text needs more; 0 makes the panel take the
  // rest of the bar.
  TStatusPanel *AddPanel(const QString &AText, int AWidth);
  TStatusPanel *Panel(int AIndex) const { return FPanels.value(AIndex); }
  int PanelCount() const { return int(FPanels.size()); }

private:
  QList<TStatusPanel *> FPanels;
};
