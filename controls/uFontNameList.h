#pragma once
// A drop-down list of the installed fixed-pitch fonts. While it is open, a small window beside it
// shows the highlighted face on a sample text.

#include <QComboBox>

class QLabel;

class TFontNameList : public QComboBox {
  Q_OBJECT

public:
  explicit TFontNameList(QWidget *AOwner);
  ~TFontNameList() override;

  static inline const QString PreviewText = QStringLiteral("VEK Scripter Editor Font");

  // Chooses AName. A name that is no installed family but that the system stands a fixed-pitch
  // face in for (as for "Courier New") joins the list under its own name; any other unknown name
  // leaves the list as it was.
  void SetFontName(const QString &AName);
  // The preview window, shown only while the list is open.
  QLabel *Preview() const { return FPreview; }

  void showPopup() override;
  void hidePopup() override;

private:
  void ShowPreview(int AIndex);

  QLabel *FPreview;
};
