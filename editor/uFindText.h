#pragma once
// The search dialogs, "Find Text" and "Replace Text". They are modeless: the document stays in
// reach while they are open, and each button asks the window to act on whichever document is
// active at that moment. Return in a field presses the first button (Start, or Find next);
// Escape closes the dialog as Cancel does.

#include "common/uSearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What every search dialog asks, made once for all of them: the text to find, the three options,
// and a line that says why the search cannot run. Each dialog places these widgets itself.
class TSearchFields {
public:
  explicit TSearchFields(QWidget *AOwner);

  QLineEdit *EdtFindText;
  QCheckBox *ChkMatchCase;
  QCheckBox *ChkWholeWords;
  QCheckBox *ChkRegularExpression;
  QLabel *LblError;

  TSearchOptions Options() const;
  void SetOptions(const TSearchOptions &AOptions);
  // Shows AText as the reason the search cannot run; an empty text hides it.
  void ShowError(const QString &AText);
};

class TFrmFindText : public QDialog, public TSearchFields {
  Q_OBJECT

public:
  // AReplace makes it the "Replace Text" dialog, with "Replace with" and its buttons.
  TFrmFindText(QWidget *AOwner, bool AReplace);

  QLineEdit *EdtReplaceText = nullptr;
  QRadioButton *RbSearchDown;
  QRadioButton *RbSearchUp;
  // "Start" in the find dialog, "Find next" in the replace dialog.
  QPushButton *BtnStart;
  QPushButton *BtnReplace = nullptr;
  QPushButton *BtnReplaceAll = nullptr;
  QPushButton *BtnCancel;

  bool SearchDown() const;
  QString ReplaceWith() const;
  // Takes over the options (the text too, unless ATextToFind is given) and shows the dialog with
  // the text to find selected.
  void Open(const TSearchOptions &AOptions, bool ADown, const QString &ATextToFind);

signals:
  void StartClick();
  void ReplaceClick();
  void ReplaceAllClick();
  // The text to find or an option changed.
  void OptionsChange();
  void Closed();

protected:
  void hideEvent(QHideEvent *AEvent) override;
};
