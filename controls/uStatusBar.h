#pragma once
// A status bar made of panels side by side, each an optional icon before a text.

#include <QIcon>
#include <QStatusBar>

class QLabel;
class QProgressBar;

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

// A long task's place in the status bar: its caption, how far it is, and a Cancel button.
class TStatusProgress : public QWidget {
  Q_OBJECT

public:
  TStatusProgress(const QString &ACaption, QWidget *AOwner);

  QString Caption() const;
  int Percent() const;
  void SetPercent(int APercent);

signals:
  void CancelClick();

private:
  QLabel *FCaption;
  QProgressBar *FBar;
};

class TStatusBar : public QStatusBar {
  Q_OBJECT

public:
  explicit TStatusBar(QWidget *AOwner);

  // AWidth is the panel's width, widened when its text needs more; 0 makes the panel take the
  // rest of the bar.
  TStatusPanel *AddPanel(const QString &AText, int AWidth);
  TStatusPanel *Panel(int AIndex) const { return FPanels.value(AIndex); }
  // Shows a long task's progress at the bar's right end until the returned widget is deleted.
  TStatusProgress *AddProgress(const QString &ACaption);
  int PanelCount() const { return int(FPanels.size()); }

private:
  QList<TStatusPanel *> FPanels;
};
