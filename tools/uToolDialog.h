#pragma once
// The frame of the tools' dialogs: groups with bold, centred captions side by side above
// "Insert" and "Cancel". Insert hands the tool's text back to the caller.

#include "controls/uOkCancelDialog.h"

#include <QList>

class QRadioButton;

class TToolDialog : public TButtonStripDialog {
  Q_OBJECT

public:
  TToolDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize);

protected:
  // Adds a group right of the ones before it and returns the widget that holds its controls,
  // which keep the dialog's normal font under the bold caption.
  QWidget *AddGroup(const QString &ACaption, const char *AName);
  // Makes the buttons one choice of which only the selected one is a tab stop; the others still
  // take the focus from a click or from the arrow keys.
  static void KeepTabStopOnSelected(const QList<QRadioButton *> &AButtons);
};
