#pragma once
// The "Go" dialog: asks for a line number between 1 and the document's line count.

#include "controls/uOkCancelDialog.h"

class QLabel;
class QSpinBox;

class TFrmGotoLine : public TOkCancelDialog {
  Q_OBJECT

public:
  explicit TFrmGotoLine(QWidget *AOwner);

  QLabel *cxLabel1;
  QSpinBox *EdtLineNumber;

  // Shows the dialog starting at ALineNumber, limited to 1..AMaxLines. A maximum below 1 (an
  // empty document) is raised to 1, so line 1 is then the only choice. True only when closed with
  // Ok; only then is the chosen number written to ALineNumber.
  bool Execute(int &ALineNumber, int AMaxLines);
};
